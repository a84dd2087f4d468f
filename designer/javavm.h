#pragma once
// cJavaVM: the bridge through which the designer could show designed controls as live Java objects of
// an embedded virtual machine, one handle ("bridge") per object. The designer draws its previews with
// hidden native widgets instead, so every member is inert: nothing is created or drawn, and each query
// answers its neutral value. Start-up calls createJavaVM once; nothing else calls it.
#include <cstdint>
#include <string>

namespace zantro {

class cJavaVM {
 public:
  bool disposeBridge(int32_t bridge) { return false; }
  bool clearBridgeCol() { return false; }
  int32_t getBridgeCount() { return 0; }
  bool setPreviewLookAndFeel(const std::string& lafName) { return false; }
  // 0: no bridge.
  int32_t createJObject(const std::string& refClass) { return 0; }
  bool setSizeJObject(int32_t bridge, int32_t width, int32_t height) { return false; }
  std::string GenericProp(int32_t bridge, const std::string& propertyName) { return {}; }
  void setGenericProp(int32_t bridge, const std::string& propertyName, const std::string& value) {}
  bool drawJObject(int32_t bridge, intptr_t hdc, int32_t x, int32_t y) { return false; }
  std::string getLastJVMError() { return {}; }
  void createJavaVM() {}
};

// The program's one bridge.
cJavaVM& javaVM();

}  // namespace zantro
