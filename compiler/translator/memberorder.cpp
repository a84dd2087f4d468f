// The order in which a name finds a member of a class (see memberorder.h).
#include "compiler/translator/memberorder.h"

#include <cctype>
#include <string_view>

namespace zantro {

namespace {

bool ofTheFramework(const jClassPtr& owner) {
    if (!owner) return false;
    const std::string& name = owner->CPName();
    return name.rfind("VB/", 0) == 0 || name.rfind("VBA/", 0) == 0;
}

// The framework's methods the build calls on a window as it makes it: its set-up, not a member a program
// names.
bool frameworksSetUp(std::string_view name) { return name == "fireLoaded"; }

// Classic's names begin with a capital; Java's, and the framework's own that Java's calls, with a small
// letter.
bool classicName(std::string_view name) {
    while (!name.empty() && name.front() == '$') name.remove_prefix(1);
    return !name.empty() && std::isupper(static_cast<unsigned char>(name.front()));
}

bool hasStanding(const jMethodPool& pool, Standing standing, bool properties) {
    if (pool.isEvent() || (!properties && pool.isProperty())) return false;
    for (int32_t i = 1; i <= pool.Count(); ++i) {
        jMethodPtr m = pool.Item(i);
        if (m && standingOf(*m) == standing) return true;
    }
    return false;
}

// The pool itself when every method of it stands so; else a set of those that do.
jMethodPoolPtr narrowed(const jMethodPoolPtr& pool, Standing standing) {
    bool others = false;
    for (int32_t i = 1; i <= pool->Count() && !others; ++i) {
        jMethodPtr m = pool->Item(i);
        others = m && standingOf(*m) != standing;
    }
    if (!others) return pool;
    auto kept = std::make_shared<jMethodPool>();
    kept->setName(pool->Name());
    for (int32_t i = 1; i <= pool->Count(); ++i) {
        jMethodPtr m = pool->Item(i);
        if (m && standingOf(*m) == standing) kept->addMethod(m);
    }
    return kept;
}

}  // namespace

Standing standingOf(const jMethod& method) {
    if (method.isBuildsOwn || method.isConstructor) return Standing::BuildsOwn;
    if (!method.isImported) return Standing::Own;
    const jClassPtr owner = method.OwnerClass();
    if (!ofTheFramework(owner)) return Standing::Java;
    if (frameworksSetUp(method.PoolName())) return Standing::BuildsOwn;
    return classicName(method.PoolName()) ? Standing::Classic : Standing::Java;
}

Standing standingOf(const jVariable& field) {
    if (!field.isByBinary()) return Standing::Own;
    return ofTheFramework(field.OwnerClass()) && classicName(field.CPName()) ? Standing::Classic : Standing::Java;
}

jMethodPoolPtr nearestMethods(jClass& cls, int32_t hash, Standing farthest, bool properties) {
    for (Standing s : {Standing::Own, Standing::Classic, Standing::Java}) {
        if (s > farthest) break;
        jMethodPoolPtr pool =
            cls.getMetPoolByHashWhere(hash, [&](const jMethodPool& p) { return hasStanding(p, s, properties); });
        if (pool) return narrowed(pool, s);
    }
    return nullptr;
}

}  // namespace zantro
