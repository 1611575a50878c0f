/*
 * Turns script text into a flat list of holds, one per key and line, and answers queries by
 * searching it. ParseKeysScript gets each line from ForEachScriptLine, ParseLine takes its frame
 * range and then its keys, and the first bad line ends the parse. Overlapping holds are fine,
 * since one match is enough for Down.
 */
#include "kit/script/keys_script.h"

#include <algorithm>
#include <charconv>

#include "kit/kit.h"

namespace kit::script {
namespace {

std::optional<int> KeyCode(std::string_view name) {
  if (name == "enter") return kKeyEnter;
  if (name == "space") return kKeySpace;
  if (name == "up") return kKeyUp;
  if (name == "down") return kKeyDown;
  int code = -1;
  auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), code);
  // The number must fill the whole name in at most three characters, so "12x" and "0255" are both
  // refused.
  if (name.empty() || name.size() > 3 || error != std::errc() || end != name.data() + name.size() ||
      code < 0 || code > 255) {
    return std::nullopt;
  }
  return code;
}

// Appends the holds of one line's content; false when it does not parse.
bool ParseLine(std::string_view content, std::vector<KeyHold>& holds) {
  FrameRange frames;
  if (!TakeFrameRange(content, frames)) return false;
  // The keys are one word after at least one blank.
  if (content.empty() || (content.front() != ' ' && content.front() != '\t')) return false;
  SkipBlanks(content);
  // Trailing blanks were trimmed before, so a blank here means a second word: "5 up, down" is
  // refused.
  if (content.empty() || content.find_first_of(" \t") != std::string_view::npos) return false;
  while (true) {
    const size_t comma = content.find(',');
    auto code = KeyCode(content.substr(0, comma));
    // An empty piece has no code, so "up," and "up,,down" fail here. Holds already added for the
    // line stay in the list, but ParseKeysScript then returns no script.
    if (!code) return false;
    holds.push_back({frames, *code});
    if (comma == std::string_view::npos) return true;
    content.remove_prefix(comma + 1);
  }
}

}  // namespace

bool KeysScript::Down(int frame, int code) const {
  return std::any_of(holds.begin(), holds.end(), [&](const KeyHold& hold) {
    return hold.code == code && hold.frames.Contains(frame);
  });
}

int KeysScript::LastFrame() const {
  int last = 0;
  for (const KeyHold& hold : holds) last = std::max(last, hold.frames.to);
  return last;
}

std::optional<KeysScript> ParseKeysScript(std::string_view text, std::string& error) {
  KeysScript script;
  const bool parsed = ForEachScriptLine(text, [&](int number, std::string_view content) {
    if (ParseLine(content, script.holds)) return true;
    // ParseLine shrank its own copy of the view, so the message can show the whole line.
    error = LineError(number, "\"A[-B] KEY[,KEY...]\"", content);
    return false;
  });
  if (!parsed) return std::nullopt;
  return script;
}

}  // namespace kit::script
