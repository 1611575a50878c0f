// The stage file and the course grid.
#include "course/course.h"

int courseCode[kCourseColumns][kCellsPerColumn] = {};

namespace {
constexpr int kDigitZero = 48;  // the character "0"
}

void ReadCourseFile(int file) {
  // Every byte is a cell, line breaks included; past the end of the file each read gives -1.
  for (auto& column : courseCode) {
    for (int& cell : column) cell = static_cast<signed char>(ReadFileChar(file)) - kDigitZero;
  }
}
