/*
 * Counts characters by their lead bytes in one pass, remembering where the last kept one would
 * start, so a longer text ends in an ellipsis within the limit.
 */
#include "ide/window/shown_text.h"

namespace zantro::ide {

std::string boundedText(std::string_view text, size_t limit) {
  if (limit == 0) return {};
  size_t characters = 0;
  size_t cut = text.size();
  for (size_t i = 0; i < text.size(); ++i) {
    // A continuation byte belongs to the character before it.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // With limit 3, "abcd" cuts at 2 and gives "ab…"; "abc" comes back whole.
    if (characters == limit - 1) cut = i;
    if (++characters > limit) return std::string(text.substr(0, cut)) + "\u2026";
  }
  return std::string(text);
}

QString shownText(std::string_view text, size_t limit) { return QString::fromStdString(boundedText(text, limit)); }

}  // namespace zantro::ide
