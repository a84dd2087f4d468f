/*
 * Folds and compares the keys of named lists, treating only ASCII letters as having case.
 */
#include "classfile/namedlist.h"

namespace zantro {
namespace {

char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string classModelLowerKey(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = foldAscii(c);
    return out;
}

bool classModelKeysEqual(std::string_view a, std::string_view b) {
    // Folding never changes a length, so keys of different sizes differ without a look at their
    // bytes.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}

}  // namespace zantro
