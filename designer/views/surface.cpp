/*
 * Shows one form as a picture and turns mouse and key input on it into selecting, moving and
 * creating objects. setForm connects the form to this widget by hooks, and requests to draw pass
 * the checks in SubDraw before a frame is rendered into screen_, which paintEvent merely copies.
 * Mouse events are reduced to numbers, then either stretch a frame through trackFrame or go to the
 * form's own hit testing. Window positions become form positions by adding the scroll offset, so
 * the scroll bars take part in both drawing and input.
 */
#include "designer/views/surface.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include "designer/controltypes.h"
#include "designer/designtools.h"
#include "designer/views/previews.h"
#include "project/source_file.h"

namespace zantro::designer {

// The values are bits and add up: left and right held together give 3, which onMouseMove does not
// accept as a left drag.
int buttonValue(Qt::MouseButtons buttons) {
  int v = 0;
  if (buttons & Qt::LeftButton) v |= 1;
  if (buttons & Qt::RightButton) v |= 2;
  if (buttons & Qt::MiddleButton) v |= 4;
  return v;
}

// Also a bit sum. onMouseDown compares it with exactly 2, so Ctrl counts there only when neither
// Shift nor Alt is held with it.
int shiftValue(Qt::KeyboardModifiers modifiers) {
  int v = 0;
  if (modifiers & Qt::ShiftModifier) v |= 1;
  if (modifiers & Qt::ControlModifier) v |= 2;
  if (modifiers & Qt::AltModifier) v |= 4;
  return v;
}

namespace {

// The side of the smallest box of a component invisible at run time: its tool icon with a frame.
constexpr int32_t kInvisibleComponentBox = 32;

Qt::CursorShape cursorOf(int kind) {
  switch (kind) {
    case PointerSizeNESW: return Qt::SizeBDiagCursor;
    case PointerSizeNS: return Qt::SizeVerCursor;
    case PointerSizeNWSE: return Qt::SizeFDiagCursor;
    case PointerSizeWE: return Qt::SizeHorCursor;
    case PointerSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

// The corner box between the bars: it takes the focus and passes its keys on.
class Corner : public QWidget {
 public:
  explicit Corner(DesignSurface* surface) : QWidget(surface), surface_(surface) { setFocusPolicy(Qt::ClickFocus); }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // Delete goes out as 46 instead of Qt's own key value, the same mapping as in
    // DesignSurface::keyPressEvent, so listeners get one code wherever the focus is.
    Q_EMIT surface_->KeyDown(e->key() == Qt::Key_Delete ? 46 : e->key(), shiftValue(e->modifiers()));
  }

 private:
  DesignSurface* surface_;
};

}  // namespace

DesignSurface::DesignSurface(QWidget* parent)
    : QWidget(parent),
      xScroll_(new QScrollBar(Qt::Horizontal, this)),
      yScroll_(new QScrollBar(Qt::Vertical, this)),
      corner_(new Corner(this)) {
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt sends no moves while no button is held, and the SeppTest branch of
  // onMouseMove would never run.
  setMouseTracking(true);
  // Qt no longer clears the background, so paintEvent has to cover the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  xScroll_->setRange(0, 0);
  yScroll_->setRange(0, 0);
  corner_->setAutoFillBackground(true);
  auto redraw = [this] {
    if (form_) form_->GoDraw();
  };
  connect(xScroll_, &QScrollBar::valueChanged, this, redraw);
  connect(yScroll_, &QScrollBar::valueChanged, this, redraw);
}

DesignSurface::~DesignSurface() {
  // The hooks in the form capture this widget, so they are removed before it goes away.
  if (form_) setForm(nullptr);
}

void DesignSurface::setForm(cGUIMaster* form) {
  // Only a form that is really being replaced loses its hooks; setting the same form again just
  // installs them anew.
  if (form_ && form_ != form) {
    form_->Surface = {};
    form_->PreviewFactory = nullptr;
  }
  form_ = form;
  // Forgetting the name lets the first selection in the new form be announced even if its object
  // is named like the last one in the old form.
  lastSelected_.clear();
  if (!form_) return;
  form_->Surface.goDraw = [this] { SubDraw(); };
  form_->Surface.initVirtualArea = [this] { InitVirtualArea(); };
  form_->Surface.selObj = [this](cGUIObject* o) { selObj(o); };
  form_->Surface.setMousePointer = [this](int32_t kind) { SetMousePointer(kind); };
  form_->PreviewFactory = [this](const TObject& type, const std::string& name) {
    // form_ is read when a preview is created, not when the hook is installed.
    const bool mdi = form_ && form_->SourceFile && form_->SourceFile->Typ() == GUIClassFileMDI;
    return createPreviewControl(type, name, this, mdi);
  };
}

// A negative tool means none is chosen: dragging then selects, with an outline of width 1 instead
// of 2.
void DesignSurface::setPin(int tool) {
  tool_ = tool;
  lineWidth_ = tool >= 0 ? 2 : 1;
}

int DesignSurface::clientWidth() const { return width() - yScroll_->width(); }
int DesignSurface::clientHeight() const { return height() - xScroll_->height(); }
// One scroll step is 10 pixels, the same factor layoutScrollRanges divides by. At value 7 the
// offset is 70, so window x 15 is form x 85.
int32_t DesignSurface::scrollOffsetX() const { return xScroll_->value() * 10; }
int32_t DesignSurface::scrollOffsetY() const { return yScroll_->value() * 10; }
int32_t DesignSurface::toVirtualX(double x) const { return roundHalfEven(x + scrollOffsetX()); }
int32_t DesignSurface::toVirtualY(double y) const { return roundHalfEven(y + scrollOffsetY()); }

void DesignSurface::releaseUpdate() {
  setUpdatesEnabled(true);
  update();
}

void DesignSurface::SetMousePointer(int kind) {
  pointer_ = kind;
  setCursor(cursorOf(kind));
}

void DesignSurface::selObj(cGUIObject* object) {
  const std::string name = object ? object->NameInternal() : std::string();
  // A repeated selection of the same name is not announced again. A null object always is, and it
  // clears the name, so the same object can be announced afterwards.
  if (object && name == lastSelected_) return;
  lastSelected_ = name;
  Q_EMIT PropSelObjEvent(object);
}

// Looks at the point of the last mouse press, not at the current pointer; createObjectAt relies on
// this to find the parent where the frame was begun.
cGUIObject* DesignSurface::getGUIObjectByXY() const {
  if (!form_) return nullptr;
  return form_->getObjByXY(toVirtualX(mouseDownPoint_.x()), toVirtualY(mouseDownPoint_.y()), true);
}

void DesignSurface::ClearControls() {
  if (!form_) return;
  for (const auto& o : form_->getAllObjects()) o->setIObject(nullptr);
}

void DesignSurface::InitVirtualArea() {
  if (!form_) return;
  // Sized for the whole form, not the visible part. The minimum of 1 matters because a QImage
  // without width or height is null.
  backBuffer_ = QImage(std::max(1, form_->getRealWidth()), std::max(1, form_->getRealHeight()), QImage::Format_RGB32);
  backBuffer_.fill(palette().color(QPalette::Dark));
  layoutScrollRanges();
}

// For a form 1000 wide in a client area of 800, the overflow of 200 gives a range of 0 to 20 and a
// page step of 20 / 12 + 40, rounded to 42. Narrowing a range can clamp the bar's value, which
// triggers the redraw connected in the constructor.
void DesignSurface::layoutScrollRanges() {
  if (!form_) return;
  const int overflowX = std::max(0, form_->getRealWidth() - clientWidth());
  const int overflowY = std::max(0, form_->getRealHeight() - clientHeight());
  const int maxX = roundHalfEven(overflowX / 10.0), maxY = roundHalfEven(overflowY / 10.0);
  xScroll_->setRange(0, maxX);
  yScroll_->setRange(0, maxY);
  xScroll_->setPageStep(roundHalfEven(maxX / 12.0 + 40));
  yScroll_->setPageStep(roundHalfEven(maxY / 12.0 + 40));
}

// Holds nest. Only the release that brings the count to zero draws, once, and only if a drawing
// was requested meanwhile; a release without a hold does nothing.
void DesignSurface::holdDrawing(bool hold) {
  if (hold) {
    ++holds_;
    return;
  }
  if (holds_ == 0 || --holds_ > 0 || !drawHeld_) return;
  drawHeld_ = false;
  SubDraw();
}

void DesignSurface::SubDraw() {
  if (holds_ > 0) {
    drawHeld_ = true;
    return;
  }
  // Unlike a held or hidden request, one refused here is not remembered.
  if (!form_ || form_->inProcess || (drawingBlocked && drawingBlocked())) return;
  // A hidden surface draws for nobody: a form converted or opened behind another view would render every
  // control (thousands, on a large form) once for each step of its loading. It is drawn when shown.
  if (!isVisible()) {
    drawWhenShown_ = true;
    return;
  }
  // Rendering a preview widget may deliver events that ask for another frame; that frame is drawn
  // after this one instead of inside it, where it would replace the pictures being painted.
  if (drawing_) {
    drawAgain_ = true;
    return;
  }
  drawing_ = true;
  // Three rounds at most, so a preview that asks for a new frame each time it is rendered cannot
  // keep this loop running. form_ is tested each round because delivered events may have detached
  // it.
  for (int round = 0; round < 3 && form_; ++round) {
    drawAgain_ = false;
    drawFrameNow();
    if (!drawAgain_) break;
  }
  drawing_ = false;
}

void DesignSurface::drawFrameNow() {
  if (screen_.size() != QSize(std::max(1, clientWidth()), std::max(1, clientHeight())))
    screen_ = QImage(std::max(1, clientWidth()), std::max(1, clientHeight()), QImage::Format_RGB32);
  screen_.fill(palette().color(QPalette::Mid));
  // The buffer is replaced only when too small; a form that has shrunk keeps the larger one.
  if (backBuffer_.isNull() || backBuffer_.width() < form_->getRealWidth() || backBuffer_.height() < form_->getRealHeight())
    InitVirtualArea();
  beginUpdate();
  pushForm(*form_, backBuffer_, screen_, -scrollOffsetX(), -scrollOffsetY(), icons);
  // Turns updates on again and schedules the paint that brings the finished screen_ to the window.
  releaseUpdate();
}

void DesignSurface::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Mid));
  if (!screen_.isNull()) p.drawImage(0, 0, screen_);
}

void DesignSurface::resizeEvent(QResizeEvent*) {
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  yScroll_->setGeometry(width() - bar, 0, bar, height() - bar);
  xScroll_->setGeometry(0, height() - bar, width() - bar, bar);
  corner_->setGeometry(width() - bar, height() - bar, bar, bar);
  // Must follow the bars' new geometry, since the client size is computed from their width and
  // height.
  layoutScrollRanges();
  if (form_) form_->GoDraw();
}

void DesignSurface::showEvent(QShowEvent*) {
  if (!drawWhenShown_) return;
  drawWhenShown_ = false;
  if (form_) form_->GoDraw();
}

// ---------------------------------------------------------------- mouse

void DesignSurface::mousePressEvent(QMouseEvent* e) {
  setFocus();
  onMouseDown(buttonValue(e->button()), shiftValue(e->modifiers()), e->position().x(), e->position().y());
}

void DesignSurface::mouseMoveEvent(QMouseEvent* e) {
  onMouseMove(buttonValue(e->buttons()), shiftValue(e->modifiers()), e->position().x(), e->position().y());
}

void DesignSurface::mouseReleaseEvent(QMouseEvent* e) {
  onMouseUp(buttonValue(e->button()), shiftValue(e->modifiers()), e->position().x(), e->position().y());
}

void DesignSurface::mouseDoubleClickEvent(QMouseEvent*) { onDoubleClick(); }

void DesignSurface::keyPressEvent(QKeyEvent* e) {
  Q_EMIT KeyDown(e->key() == Qt::Key_Delete ? 46 : e->key(), shiftValue(e->modifiers()));
}

void DesignSurface::onMouseDown(int button, int shift, double x, double y) {
  // Stored before any branch, since getGUIObjectByXY needs it later, when the frame ends.
  mouseDownPoint_ = QPointF(x, y);
  if (!form_) return;
  // The right button acts the same with or without a tool, and leaves mouseDown_ unset, so no move
  // follows from it.
  if (button == 2) {
    bool saveSel = false;
    form_->HitTest(toVirtualX(x), toVirtualY(y), saveSel, true, false);
    form_->ResetSeppVisible();
    Q_EMIT MouseDown(true);
    return;
  }
  if (tool_ >= 0) {
    trackFrame(FrameStart, x, y, true);
  } else if (!form_->isOverSepp()) {
    bool ctrl = shift == 2;
    const int32_t vx = toVirtualX(x), vy = toVirtualY(y);
    cGUIObject* o = form_->getObjByXY(vx, vy, false);
    if (!o) {
      mouseDown_ = true;
      return;
    }
    if (!o->Selected) selObj(o);
    // A press on an object of level 0 starts a rubber band; on any other object it prepares a
    // move.
    if (o->ObjLevel == 0) {
      rubberBand_ = true;
      form_->HitTest(vx, vy, ctrl, true, true);
      trackFrame(FrameStart, x, y, false);
    } else {
      form_->HitTest(vx, vy, ctrl, false, true);
    }
  }
  mouseDown_ = true;
}

void DesignSurface::onMouseMove(int button, int shift, double x, double y) {
  if (tool_ >= 0) {
    trackFrame(FrameMove, x, y, true);
    return;
  }
  if (rubberBand_) {
    trackFrame(FrameMove, x, y, false);
    return;
  }
  if (!form_) return;
  if (button == 0) {
    form_->SeppTest(toVirtualX(x), toVirtualY(y));
    return;
  }
  // A move needs the left button alone, no modifier, a press seen by onMouseDown and an unlocked
  // surface.
  if (button != 1 || shift != 0 || !mouseDown_ || Locked) return;
  cGUIObject* f = form_->getObjByID(1);
  if (!f) return;
  const int32_t vx = toVirtualX(x), vy = toVirtualY(y);
  // While object 1 is not selected, positions outside its rectangle are ignored; once it is
  // selected, they pass.
  if (!f->Selected && (vx < f->X1() || vy < f->Y1() || vx > f->X2() || vy > f->Y2())) return;
  form_->HitMove(vx, vy);
}

void DesignSurface::onMouseUp(int, int, double x, double y) {
  mouseDown_ = false;
  if (tool_ >= 0) {
    trackFrame(FrameEnd, x, y, true);
  } else if (rubberBand_) {
    rubberBand_ = false;
    trackFrame(FrameEnd, x, y, false);
  } else if (form_) {
    form_->ResetSeppVisible();
  }
}

void DesignSurface::onDoubleClick() {
  if (form_) Q_EMIT DblKlick(form_->getHitObject());
}

// ---------------------------------------------------------------- frames

void DesignSurface::drawFrame(double x1, double y1, double x2, double y2, bool snap) {
  // Taking minimum and maximum allows dragging in any direction. The upper left and lower right
  // corners are snapped by different functions, as at the end of trackFrame.
  const int32_t left = snapToRasterX(roundHalfEven(std::min(x1, x2)), snap);
  const int32_t top = snapToRasterY(roundHalfEven(std::min(y1, y2)), snap);
  const int32_t right = snapPointX(roundHalfEven(std::max(x1, x2)), snap);
  const int32_t bottom = snapPointY(roundHalfEven(std::max(y1, y2)), snap);
  if (screen_.isNull()) return;
  QPainter p(&screen_);
  // Drawn by inversion: the same outline drawn again restores the picture.
  p.setCompositionMode(QPainter::RasterOp_NotDestination);
  drawRectangle(p, left, top, right, bottom, 1, -1, lineWidth_, false);
}

void DesignSurface::trackFrame(FrameKind kind, double x, double y, bool snap) {
  // The busy flag stops re-entry, as finishing a frame emits signals whose receivers may lead back
  // here. Once FrameEnd has zeroed startX_, moves and ends are ignored until the next start.
  if (frameBusy_ || (kind != FrameStart && startX_ == 0)) return;
  frameBusy_ = true;
  if (kind == FrameStart) {
    startX_ = x;
    startY_ = y;
  } else {
    if (startX_ == 0 && startY_ == 0) {
      frameBusy_ = false;
      return;
    }
    // Erases the previous outline by inverting it again, so lastX_ and lastY_ must be exactly the
    // values it was drawn with.
    drawFrame(startX_, startY_, lastX_, lastY_, snap);
  }
  if (kind != FrameEnd) {
    drawFrame(startX_, startY_, x, y, snap);
    lastX_ = x;
    lastY_ = y;
    update();
  } else {
    // Only the final frame is converted to form positions. Dragging from x 100 to x 40 with a
    // scroll offset of 70 gives 110 and 170 before snapping.
    const int32_t left = snapToRasterX(toVirtualX(std::min(startX_, x)), snap);
    const int32_t top = snapToRasterY(toVirtualY(std::min(startY_, y)), snap);
    const int32_t right = snapPointX(toVirtualX(std::max(startX_, x)), snap);
    const int32_t bottom = snapPointY(toVirtualY(std::max(startY_, y)), snap);
    finishFrame(left, top, right, bottom);
    startX_ = 0;
    SubDraw();
  }
  frameBusy_ = false;
}

void DesignSurface::finishFrame(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!form_) return;
  // Locked prevents creating objects, but selecting by area still works.
  if (tool_ < 0) {
    form_->SelByArea(left, top, right, bottom);
  } else if (!Locked) {
    createObjectAt(getTypeByIndex(tool_), left, top, right, bottom);
  }
}

void DesignSurface::createObjectAt(const TObject& type, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!form_ || !form_->SourceFile) return;
  // A form is not placed inside itself.
  if (type.OJavaID != form_->SourceFile->Name()) {
    cGUIObject* parent = getGUIObjectByXY();
    // Without a parent under the press point, only a type marked OBaseObject can be created.
    if (parent || type.OBaseObject) {
      // A component invisible at run time shows as its icon in a box: placed with a click (a frame of one
      // raster step), or drawn smaller, it gets the box its icon needs; drawn larger, it keeps its size.
      if (type.OPaintID == INV_CONTROL) {
        // With x1 at 100, a right edge of 108 becomes 132, while one of 180 stays.
        x2 = std::max(x2, x1 + kInvisibleComponentBox);
        y2 = std::max(y2, y1 + kInvisibleComponentBox);
      }
      if (cGUIObject* o = form_->CreateObj(type.OJavaID, parent, x1, y1, x2, y2, {})) {
        Q_EMIT ObjectCreated(QString::fromStdString(o->Name()));
      }
    }
  }
  // Sent even if nothing was created, but not when the form or its source file is absent.
  Q_EMIT PinIndex(1);
}

}  // namespace zantro::designer
