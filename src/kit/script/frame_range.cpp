/*
 * Cuts a script into trimmed, numbered lines and reads frame ranges from the front of a line. The
 * text is passed around as a view that shrinks as parts are taken, so a parser calls
 * TakeFrameRange first and goes on with what is left. Nothing is copied until LineError builds its
 * message.
 */
#include "kit/script/frame_range.h"

#include <charconv>

namespace kit::script {
namespace {

constexpr std::string_view kBlanks = " \t\r";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool TakeFrame(std::string_view& text, int& frame) {
  const char* end = text.data() + text.size();
  // Digits are counted first so that a sign is refused and at most nine of them reach from_chars,
  // which fits an int. Leading zeros count: 0000000001 is refused.
  size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0 || digits > 9) return false;
  auto [next, error] = std::from_chars(text.data(), text.data() + digits, frame);
  if (error != std::errc() || frame < 1 || frame > kMaxScriptFrame) return false;
  text = std::string_view(next, static_cast<size_t>(end - next));
  return true;
}

std::string_view Trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

void SkipBlanks(std::string_view& text) {
  const size_t first = text.find_first_not_of(kBlanks);
  text.remove_prefix(first == std::string_view::npos ? text.size() : first);
}

bool TakeFrameRange(std::string_view& text, FrameRange& range) {
  SkipBlanks(text);
  if (!TakeFrame(text, range.from)) return false;
  // Looks for the dash on a copy. For "5 up" the caller's text then still starts with the blank
  // after 5, which the keys parser insists on.
  std::string_view rest = text;
  SkipBlanks(rest);
  if (rest.empty() || rest.front() != '-') {
    range.to = range.from;
    return true;
  }
  rest.remove_prefix(1);
  SkipBlanks(rest);
  // On failure `text` may already be past the first number and `range` partly filled, so callers
  // must drop both.
  if (!TakeFrame(rest, range.to) || range.to < range.from) return false;
  text = rest;
  return true;
}

bool ForEachScriptLine(std::string_view script,
                       const std::function<bool(int number, std::string_view content)>& line) {
  if (script.starts_with(kByteOrderMark)) script.remove_prefix(kByteOrderMark.size());
  int number = 0;
  while (!script.empty()) {
    ++number;
    const size_t newline = script.find('\n');
    // Without a newline the length is npos, and substr takes the rest as the last line.
    std::string_view content = script.substr(0, newline);
    script.remove_prefix(newline == std::string_view::npos ? script.size() : newline + 1);
    content = Trimmed(content.substr(0, content.find('#')));
    if (!content.empty() && !line(number, content)) return false;
  }
  return true;
}

std::string LineError(int number, std::string_view expected, std::string_view content) {
  std::string shown(content.substr(0, 60));
  if (content.size() > 60) shown += "...";
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  return "line " + std::to_string(number) + ": expected " + std::string(expected) + ", got \"" +
         shown + "\"";
}

}  // namespace kit::script
