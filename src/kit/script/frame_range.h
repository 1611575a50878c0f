// The grammar both script formats share: lines of frame ranges. A script is UTF-8 text (a byte
// order mark at its start is skipped); "#" starts a comment; blank lines are skipped. A frame
// range is "N" or "A-B" (inclusive, blanks allowed around "-"), frames counted from 1.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kit::script {

struct FrameRange {
  int from = 0;
  int to = 0;
  bool Contains(int frame) const { return frame >= from && frame <= to; }
};

// The most bytes a script may have. Scripts are written by hand or by tools; a script is kept as
// ranges, so its cost follows its size, never the frame numbers in it.
constexpr std::size_t kMaxScriptBytes = 1 << 20;
// The highest frame a script may name (nine digits).
constexpr int kMaxScriptFrame = 999'999'999;

// Reads a frame range at the start of `text` (after any blanks) and moves `text` past it. False
// when there is none, a number is out of 1..kMaxScriptFrame, or B < A.
bool TakeFrameRange(std::string_view& text, FrameRange& range);

// Skips blanks (spaces, tabs) at the start of `text`.
void SkipBlanks(std::string_view& text);

// Calls `line(number, content)` for every line that holds more than a comment, its content
// without the comment and the blanks around it (lines counted from 1). Stops at the first line
// for which `line` returns false, and returns false then.
bool ForEachScriptLine(std::string_view script,
                       const std::function<bool(int number, std::string_view content)>& line);

// "line N: expected DESCRIPTION, got "CONTENT"" for a line a parser refuses.
std::string LineError(int number, std::string_view expected, std::string_view content);

}  // namespace kit::script
