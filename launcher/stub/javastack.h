#pragma once
// The stack the JVM of a compiled program gives each of its threads, passed by the executable's launcher
// and by the IDE's runs. The JVM's default (1 MB) holds a recursion a few thousand calls deep only once
// the JIT has compiled the procedure; event procedures run on Swing's event thread, whose stack only this
// option sets. Only the pages a recursion reaches take memory.
namespace zantro::launcher {

inline constexpr char kJavaStackOption[] = "-Xss16m";

}  // namespace zantro::launcher
