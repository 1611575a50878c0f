// cagerunner-sim: the developer's and level designer's tool.
#include <cstdio>

int main() {
  std::fputs("usage: cagerunner-sim trace|solve|check|play ...\n", stderr);
  return 2;
}
