# Compiles the framework's Java tests against the built Zantro.jar and runs them on the JVM with the
# verifier on for every class. Called by CTest with JAVAC, JAVA, JAR, SOURCES (folder), WORK (folder) and
# PALETTE (the designer's system colour table, which the run-time colours are checked against).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(GLOB _tests "${SOURCES}/*.java")
execute_process(
  COMMAND "${JAVAC}" --release 8 -encoding UTF-8 -nowarn -Xlint:-options -cp "${JAR}" -d "${WORK}" ${_tests}
  RESULT_VARIABLE _compiled)
if(NOT _compiled EQUAL 0)
  message(FATAL_ERROR "the framework tests do not compile")
endif()
execute_process(
  COMMAND "${JAVA}" -Xverify:all -Djava.awt.headless=true -Duser.timezone=Europe/Berlin "-Dzantro.palette=${PALETTE}" -cp "${JAR}:${WORK}" FrameworkTests
  RESULT_VARIABLE _ran)
if(NOT _ran EQUAL 0)
  message(FATAL_ERROR "framework tests failed")
endif()
