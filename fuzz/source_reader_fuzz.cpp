// The source reader: any text is read into logical lines, and every cursor move and word query over
// it stays inside the table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/context/compileerror.h"
#include "compiler/context/source.h"
#include "fuzz/fuzz_support.h"

using namespace zantro;

namespace {

// Every query the translator makes on the current word, and one step back and forth.
void walkWord(cSrc& src) {
    (void)src.getWord();
    (void)src.getWord(1);
    (void)src.getWord(-1);
    (void)src.getKeyWord();
    (void)src.getKeyWordByOffset(1);
    (void)src.getHashKey();
    (void)src.getWordDouble();
    (void)src.isClass();
    (void)src.isLabel();
    (void)src.isNummeric();
    (void)src.isString();
    (void)src.isPossibleVar();
    (void)src.getOffset();
    (void)src.getWordEOWReal();
    (void)src.getWordEOWByOffset(2);
    (void)src.getWordCount();
    (void)src.isWatchPoint(false, true, 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        fuzz::installSilentUi();
        return true;
    }();
    (void)ready;
    // The first two bytes choose a watch position (the editor's analysis mode) and its tolerance.
    int32_t watch = 0;
    int32_t tolerance = 0;
    if (size >= 2 && data[0] == 0xFE) {
        watch = data[1];
        tolerance = data[1] % 5;
        data += 2;
        size -= 2;
    }
    std::string_view text(reinterpret_cast<const char*>(data), size);
    cSrc src;
    src.setSource(text, "Fuzz", watch, tolerance);
    src.setLineIndex(-1);
    while (src.getNextLine()) {
        (void)src.getLineAsString();
        (void)src.getLineNumber();
        (void)src.RealLineIndex();
        src.breakCurrent();
        while (!src.getWordEOW()) {
            walkWord(src);
            src.reduceWord(1);
        }
        src.continueBreak();
        (void)src.getWordLenByOffset(src.getOffset());
        src.reduceWord(1);
        walkWord(src);
        if (src.LineIndex() > 0 && src.LineIndex() % 7 == 0) {
            src.getPreLine();
            walkWord(src);
            src.getNextLine();
        }
    }
    // A compile error at the end and one in the middle of the text: both find a place to point at.
    bCompileError = false;
    src.pushErr("UNKNOWN_IDENTIFIER", "a", "b", "c");
    bCompileError = false;
    src.setLineIndex(src.SrcLineCount() / 2);
    src.pushErr("UNKNOWN_IDENTIFIER");
    bCompileError = false;
    return 0;
}
