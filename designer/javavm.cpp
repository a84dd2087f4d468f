/*
 * Creates the bridge on the first javaVM call and hands the same object to later callers.
 */
#include "designer/javavm.h"

namespace zantro {

cJavaVM& javaVM() {
  static cJavaVM bridge;
  return bridge;
}

}  // namespace zantro
