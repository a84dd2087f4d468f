# Sourced by bench scripts that time what the build made (it sits apart from bench/*.sh, which bench/run.sh
# runs one by one). ROOT is the tree's top folder.

# Sets JAR to the runtime framework: ZANTRO_PROGRAM_DIR's where it holds one, else the one built in the
# bench build folder.
framework_jar() {
  if [ -n "${ZANTRO_PROGRAM_DIR:-}" ] && [ -f "$ZANTRO_PROGRAM_DIR/Zantro.jar" ]; then
    JAR="$ZANTRO_PROGRAM_DIR/Zantro.jar"
  else
    . "$ROOT/bench/lib/build_target.sh"
    build_bench_target zantro_framework
    JAR="$BUILD/program/Zantro.jar"
  fi
}

# Sets PROGRAM (this tree's program folder, or ZANTRO_PROGRAM_DIR), RUNS (the first argument, default 5)
# and OTHER (the second: another program folder to time beside it, or ""); stops with 2 where either
# folder holds no program.
#
#   program_and_other "$@"
program_and_other() {
  PROGRAM=${ZANTRO_PROGRAM_DIR:-$ROOT/build/program}
  RUNS=${1:-5}
  OTHER=${2:-}
  if [ ! -x "$PROGRAM/zantro" ]; then
    echo "needs $PROGRAM/zantro (build first)" >&2
    exit 2
  fi
  if [ -n "$OTHER" ] && [ ! -x "$OTHER/zantro" ]; then
    echo "no program in $OTHER" >&2
    exit 2
  fi
}
