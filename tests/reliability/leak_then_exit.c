/* Leaks a block and ends with status 1, as the game does when a stage file cannot be opened. */
#include <stdlib.h>

void* volatile kept;

int main(void) {
  kept = malloc(288);
  kept = 0;
  exit(1);
}
