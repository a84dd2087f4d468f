#include "compiler/context/asmlist.h"

#include "classfile/environment.h"
#include "compiler/context/opcodes.h"

namespace zantro {

namespace {
int32_t gLiveAsmHandlers = 0;

// SRC_NOLINEANDNOEXCEPTABLE -> SRC_NOTEXCEPTABLE, SRC_NOLINE -> SRC_NORMAL.
int32_t withoutNoLine(int32_t state) { return state >= 2 ? state - 2 : state; }
}  // namespace

bool isEditorAnalysis() { return classfileEnvironment().editorAnalysis; }

cAsmHandler::cAsmHandler() { ++gLiveAsmHandlers; }
cAsmHandler::~cAsmHandler() { --gLiveAsmHandlers; }

void cAsmHandler::addHandler() { lists_.emplace_back(); }

void cAsmHandler::removeHandler() {
    if (!lists_.empty()) lists_.pop_back();
}

void cAsmHandler::clearHandler() {
    if (!lists_.empty()) lists_.back().ASMItems.clear();
}

int32_t cAsmHandler::getLastLineNr() const {
    if (lists_.empty()) return -1;
    return getLastLineNrByAsm(lists_.back());
}

int32_t cAsmHandler::getLastLineNrByAsm(const AsmList& list) {
    return list.ASMItems.empty() ? -1 : list.ASMItems.back().LineNr;
}

void cAsmHandler::addAsm(const AsmList& items) {
    if (isEditorAnalysis() || lists_.empty() || items.ASMItems.empty()) return;
    std::vector<ASMItem>& cur = lists_.back().ASMItems;
    cur.insert(cur.end(), items.ASMItems.begin(), items.ASMItems.end());
}

AsmList cAsmHandler::getAsm() const {
    if (isEditorAnalysis() || lists_.empty()) return {};
    return lists_.back();
}

void cAsmHandler::setAsmLineNr(int32_t lineNr) {
    if (lists_.empty()) return;
    for (ASMItem& item : lists_.back().ASMItems) {
        item.LineNr = lineNr;
        item.State = withoutNoLine(item.State);
    }
}

AssemblerResult cAsmHandler::getForcedAssembler(const AssemblerInput& input) const {
    if (lists_.empty()) return {};
    return assembleInstructions(lists_.back().ASMItems, input);
}

std::string cAsmHandler::getUnforcedAssembler() const {
    std::string out;
    if (lists_.empty()) return out;
    int32_t pc = 0;
    for (const ASMItem& item : lists_.back().ASMItems) {
        out += " " + std::to_string(pc) + "  L: " + std::to_string(item.LineNr) + " EX: " +
               std::to_string(item.State) + " " + std::string(opcodeRow(item.Code).Opcode) + " " +
               std::to_string(item.Param1) + "\r\n";
        if (item.Code == OWNCODE_LABEL || item.Code == OWNCODE_ONERRGO || item.Code == OWNCODE_ONERRNXT) continue;
        pc += 1 + opcodeOperandBytes(item.Code);
    }
    return out;
}

std::string cAsmHandler::getOpCode(std::string_view code) {
    std::string out;
    size_t p = 0;
    while (p < code.size()) {
        const int32_t b = static_cast<unsigned char>(code[p]);
        out += std::string(opcodeRow(b).Opcode) + "\r\n";
        p += 1 + static_cast<size_t>(opcodeOperandBytes(b));
    }
    return out;
}

}  // namespace zantro
