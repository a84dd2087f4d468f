#include "compiler/context/asmlist.h"

#include <cstdint>

#include "classfile/environment.h"
#include "compiler/context/opcodes.h"

namespace zantro {

namespace {
int32_t gLiveAsmHandlers = 0;

// SRC_NOLINEANDNOEXCEPTABLE -> SRC_NOTEXCEPTABLE, SRC_NOLINE -> SRC_NORMAL.
int32_t withoutNoLine(int32_t state) { return state >= 2 ? state - 2 : state; }

// Lists opened above a method's bottom list are short-lived (a sub-expression is compiled into one, taken
// out, placed later and dropped), so the storage of a closed or dropped list is handed on to the next such
// list instead of being allocated anew each time. Bounded in count and size: the bottom lists, which
// outgrow the bound with their methods, are let go.
constexpr size_t kSpareLists = 16;
constexpr size_t kSpareItems = 64;
// A list opened aside starts with room for this many items, which most sub-expressions stay within.
constexpr size_t kAsideItems = 16;
constexpr size_t kListDepth = 8;

// The bodies of a file's methods are compiled one after the other and let go together once assembled: the
// storage of a body let go is kept for a body of the next file instead of going back to the heap, which
// hands out blocks of a few kilobytes slowly. Bounded in count and size, like the lists opened aside.
constexpr size_t kSpareBodies = 64;
constexpr size_t kSpareBodyItems = 2048;

// Set once the thread's spares are gone: lists destroyed after that (at exit) just free their storage.
thread_local bool tSparesGone = false;

struct Spares {
    std::vector<std::vector<ASMItem>> lists;   // for lists opened aside
    std::vector<std::vector<ASMItem>> bodies;  // for method bodies
    ~Spares() { tSparesGone = true; }
};

Spares& spares() {
    thread_local Spares kept;
    return kept;
}

std::vector<std::vector<ASMItem>>& spareLists() { return spares().lists; }

void keepStorage(std::vector<std::vector<ASMItem>>& kept, size_t limit, std::vector<ASMItem>&& items) {
    if (kept.size() >= limit) return;
    items.clear();
    kept.push_back(std::move(items));
}

void recycle(std::vector<ASMItem>&& items) {
    if (items.capacity() < kAsideItems || items.capacity() > kSpareItems || tSparesGone) return;
    keepStorage(spares().lists, kSpareLists, std::move(items));
}

void keepBody(std::vector<ASMItem>&& items) {
    if (items.capacity() <= kSpareItems || items.capacity() > kSpareBodyItems || tSparesGone) return;
    keepStorage(spares().bodies, kSpareBodies, std::move(items));
}

// A kept body with room for the items; none when no kept one is large enough.
std::vector<ASMItem> takeBody(size_t items) {
    if (tSparesGone) return {};
    std::vector<std::vector<ASMItem>>& bodies = spares().bodies;
    for (size_t i = bodies.size(); i-- > 0;) {
        if (bodies[i].capacity() < items) continue;
        std::vector<ASMItem> body = std::move(bodies[i]);
        if (i + 1 != bodies.size()) bodies[i] = std::move(bodies.back());
        bodies.pop_back();
        return body;
    }
    return {};
}
}  // namespace

void handOnAsmStorage(std::vector<ASMItem>&& items) { recycle(std::move(items)); }

void cAsmHandler::reserveBody(size_t items) {
    if (lists_.empty() || isEditorAnalysis()) return;
    std::vector<ASMItem>& body = lists_.front().ASMItems;
    if (body.capacity() >= items) return;
    std::vector<ASMItem> kept = takeBody(items);
    if (kept.capacity() >= items) {
        // What the declaration already placed in the body comes along.
        kept.insert(kept.end(), body.begin(), body.end());
        body.swap(kept);
        recycle(std::move(kept));
        return;
    }
    body.reserve(items);
}

cAsmHandler::cAsmHandler() { ++gLiveAsmHandlers; }
cAsmHandler::~cAsmHandler() { --gLiveAsmHandlers; }

void cAsmHandler::addHandler() {
    const bool aside = !lists_.empty();
    // Asides nest a few deep in most methods: one block for the stack of lists instead of one per doubling,
    // taken with the first aside. A method only declared (tens of thousands wait for their bodies in a
    // large build) holds its bottom list alone.
    if (lists_.capacity() == 0) lists_.reserve(1);
    else if (lists_.size() == lists_.capacity() && lists_.capacity() < kListDepth) lists_.reserve(kListDepth);
    lists_.emplace_back();
    std::vector<std::vector<ASMItem>>& spares = spareLists();
    if (!aside) return;
    if (spares.empty()) {
        lists_.back().ASMItems.reserve(kAsideItems);
        return;
    }
    lists_.back().ASMItems = std::move(spares.back());
    spares.pop_back();
}

void cAsmHandler::removeHandler() {
    if (lists_.empty()) return;
    if (lists_.size() > 1) recycle(std::move(lists_.back().ASMItems));
    lists_.pop_back();
}

void cAsmHandler::releaseLists() {
    if (!lists_.empty()) keepBody(std::move(lists_.front().ASMItems));
    std::vector<AsmList>().swap(lists_);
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

std::vector<ASMItem>* cAsmHandler::currentItems() {
    if (isEditorAnalysis() || lists_.empty()) return nullptr;
    return &lists_.back().ASMItems;
}

AsmList cAsmHandler::getAsm() const {
    if (isEditorAnalysis() || lists_.empty()) return {};
    return lists_.back();
}

AsmList cAsmHandler::takeAsm() {
    if (lists_.empty()) return {};
    if (isEditorAnalysis()) {
        removeHandler();
        return {};
    }
    std::vector<ASMItem>& items = lists_.back().ASMItems;
    // A list in handed-on storage much larger than its items leaves as a copy, and the storage is kept.
    if (lists_.size() > 1 && items.capacity() > 2 * items.size() + kSpareItems) {
        AsmList copy(std::vector<ASMItem>(items.begin(), items.end()));
        removeHandler();
        return copy;
    }
    AsmList top(std::move(items));
    lists_.pop_back();
    return top;
}

void cAsmHandler::placeTopBeforeBelow() {
    if (lists_.size() < 2) return;
    std::vector<ASMItem> top = std::move(lists_.back().ASMItems);
    lists_.pop_back();
    std::vector<ASMItem>& below = lists_.back().ASMItems;
    if (isEditorAnalysis()) {
        below.clear();
    } else {
        below.insert(below.begin(), top.begin(), top.end());
    }
    recycle(std::move(top));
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
