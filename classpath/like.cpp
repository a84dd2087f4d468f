#include "classpath/like.h"

#include <vector>

namespace zantro {

namespace {

// One bracket list starting at p[at] == '['; end is the position of its ']'. False when unclosed.
bool findListEnd(std::string_view p, size_t at, size_t& end) {
    size_t from = at + 1;
    if (from < p.size() && p[from] == '!') ++from;
    end = p.find(']', from);
    return end != std::string_view::npos;
}

bool inList(char c, std::string_view p, size_t at, size_t end) {
    size_t k = at + 1;
    bool negate = k < end && p[k] == '!';
    if (negate) ++k;
    bool hit = false;
    for (; k < end; ++k) {
        if (k + 2 < end && p[k + 1] == '-') {
            hit = hit || (c >= p[k] && c <= p[k + 2]);
            k += 2;
        } else {
            hit = hit || c == p[k];
        }
    }
    return hit != negate;
}

// Matches one pattern element (not '*') at text[t]; sets the next pattern position.
bool matchOne(std::string_view text, size_t t, std::string_view p, size_t at, size_t& next) {
    char c = p[at];
    next = at + 1;
    if (c == '?') return true;
    if (c == '#') return text[t] >= '0' && text[t] <= '9';
    if (c == '[') {
        size_t end = 0;
        if (!findListEnd(p, at, end)) return text[t] == '[';
        next = end + 1;
        return inList(text[t], p, at, end);
    }
    return text[t] == c;
}

}  // namespace

bool likeMatch(std::string_view text, std::string_view pattern) {
    // Iterative matching with one back-track point per '*': linear memory, no recursion depth.
    size_t t = 0, p = 0;
    size_t starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        size_t next = 0;
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starT = t;
            continue;
        }
        if (p < pattern.size() && matchOne(text, t, pattern, p, next)) {
            p = next;
            ++t;
            continue;
        }
        if (starP == std::string_view::npos) return false;
        p = starP;
        t = ++starT;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace zantro
