// The pane's side of the object and procedure bar: refills after declaration passes, the language of
// its lists, and the pinned single-procedure view.
#include "classfile/class.h"
#include "classfile/method.h"
#include "classfile/methodpool.h"
#include "compiler/context/context.h"
#include "compiler/driver/compiler.h"
#include "editor/codeedit.h"
#include "editor/objectbar.h"
#include "editor/scinheader.h"
#include "foundation/strings.h"
#include "project/project.h"
#include "project/source_file.h"

namespace zantro::editor {

namespace {
// Whether the view may be scrolled no further than to show the last line at the bottom.
constexpr int SCI_SETENDATLASTLINE = 2277;
}  // namespace

void CodeEdit::refreshCodeEditCombo() {
  if (current_) bar_->refresh(true);
}

void CodeEdit::setLanguage() {
  bar_->setLanguage();
  Q_EMIT languageChanged();
}

void CodeEdit::pinMethod(bool pin, const std::string& procedure) {
  if (!pin) {
    scin_->showHiddenLines();
    return;
  }
  const size_t paren = procedure.find('(');
  if (paren == std::string::npos || !current_ || !isProjectLoaded()) return;
  cSrcHandler* context = theCompiler().contextOf(*current_);
  jClassPtr cls = context ? context->Class() : nullptr;
  if (!cls) return;
  jMethodPoolPtr pool = cls->getMetPoolByHash(getHash(procedure.substr(0, paren)));
  jMethodPtr method = pool ? pool->getMethodByDesc(currentProcedureHeader()) : nullptr;
  if (!method || method->StartRealSrcLine <= 0) return;
  // Only the procedure stays in sight: the lines above its head and those after its end line.
  const int last = scin_->getLineCount() - 1;
  // The component never hides line 0 but scrolls it out of sight, which a short procedure only allows
  // when the view may scroll past the last line.
  scin_->showHiddenLines();
  scin_->SendMsg(SCI_SETENDATLASTLINE, 0, 0);
  const int after = method->EndRealSrcLine + 1;
  scin_->hideLines(0, method->StartRealSrcLine - 1, after <= last ? after : -1, after <= last ? last : -1);
}

void CodeEdit::onHiddenModeChanged(bool active) {
  if (!active) scin_->SendMsg(SCI_SETENDATLASTLINE, 1, 0);
  bar_->setPinMode(active);
}

}  // namespace zantro::editor
