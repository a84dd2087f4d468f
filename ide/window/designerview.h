#pragma once
// The form designer as the shell's design view: the designer host of the designer's view library
// behind the shell's designer interface, with its toolbox and property grid as the two panes' contents.
#include <functional>
#include <string>

#include "shell/views.h"

namespace zantro {
class cGUIObject;
}

namespace zantro::designer {
class DesignerHost;
}

namespace zantro::ide {

class cSettingsFile;

class DesignerView : public IDesignerView {
 public:
  // settings: the IDE's settings document, whose designer section holds the raster and the defaults.
  explicit DesignerView(cSettingsFile* settings);
  ~DesignerView() override;
  designer::DesignerHost* host() const { return host_; }

  QWidget* widget() override;
  void setSourceFile(jSourceFile* file) override;
  void goDraw() override;
  void refresh() override { goDraw(); }
  void setRedraw(bool redraw) override;
  void cutObjects() override;
  void copyObjects() override;
  void pasteObjects() override;
  void deleteObjects() override;
  bool locked() override;
  void setLocked(bool locked) override;
  QWidget* toolbox() override;
  QWidget* propertyPane() override;
  void showProperties(jSourceFile* file, jProject* project) override;
  jSourceFile* propertiesSourceFile() const override;
  void showDesignedProperty(const std::string& object, const std::string& property) override;
  void refreshGUIControls(bool afterLoad) override;
  void refreshToolbox() override;
  void clearPropertyGrid() override;
  void resetForm(jSourceFile* file) override;
  void forgetForm(jSourceFile* file) override;
  void setLanguage() override;

  // A double click on a designed object (the shell shows its code).
  std::function<void(cGUIObject*)> objectDoubleClicked;
  // What the property grid's "..." buttons open: adding a resource file (its key, "" when cancelled) and
  // the class finder (preset class in, chosen class out, "" when cancelled).
  void setPropertyButtons(std::function<std::string()> addResource,
                          std::function<std::string(const std::string&)> findClass);

 private:
  designer::DesignerHost* host_;
};

}  // namespace zantro::ide
