#pragma once
// The design surface: shows the current designed form through a back buffer in a scrollable viewport,
// turns mouse and keys into selecting, moving, resizing and placing objects, and owns the hidden
// preview controls. The form keeps the model; the surface converts coordinates (display plus ten
// times the scroll values) and tracks the drag state.
#include <QImage>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <string>

#include "designer/guimaster.h"
#include "designer/views/drawing.h"

class QScrollBar;

namespace zantro::designer {

class DesignSurface : public QWidget {
  Q_OBJECT
 public:
  explicit DesignSurface(QWidget* parent = nullptr);
  ~DesignSurface() override;

  // Binds a form (none unbinds): its hooks point here and its preview controls are made here.
  void setForm(cGUIMaster* form);
  cGUIMaster* form() const { return form_; }

  bool Locked = false;
  // Whether drawing is held back (a paste in progress, the code view shown).
  std::function<bool()> drawingBlocked;
  // Draws toolbox icon n at a point (the invisible components show their icon).
  IconPainter icons;

  void setPin(int tool);
  int pin() const { return tool_; }
  void SubDraw();
  // While held (calls nest), frames asked for are not drawn; the last release draws one if any was asked.
  // Binding a form and switching to it ask for a frame at every step, each drawing every control.
  void holdDrawing(bool hold);
  void InitVirtualArea();
  void ClearControls();
  void beginUpdate() { setUpdatesEnabled(false); }
  void releaseUpdate();
  // The container under the last mouse press; the form when no other container is there.
  cGUIObject* getGUIObjectByXY() const;
  void selObj(cGUIObject* object);
  void SetMousePointer(int kind);
  int mousePointer() const { return pointer_; }

  int32_t toVirtualX(double x) const;
  int32_t toVirtualY(double y) const;
  int32_t scrollOffsetX() const;
  int32_t scrollOffsetY() const;
  QScrollBar* xScroll() const { return xScroll_; }
  QScrollBar* yScroll() const { return yScroll_; }
  // The visible picture (form drawn at the scroll offsets, frames inverted on it).
  const QImage& picture() const { return screen_; }

  // The mouse as the surface receives it: button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt.
  void onMouseDown(int button, int shift, double x, double y);
  void onMouseMove(int button, int shift, double x, double y);
  void onMouseUp(int button, int shift, double x, double y);
  void onDoubleClick();

 Q_SIGNALS:
  void PropSelObjEvent(zantro::cGUIObject* object);
  void PinIndex(int id);
  void DblKlick(zantro::cGUIObject* object);
  void ObjectCreated(const QString& name);
  void MouseDown(bool right);
  void KeyDown(int keyCode, int shift);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  enum FrameKind { FrameStart, FrameMove, FrameEnd };
  void trackFrame(FrameKind kind, double x, double y, bool snap);
  void drawFrame(double x1, double y1, double x2, double y2, bool snap);
  void finishFrame(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void createObjectAt(const TObject& type, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void layoutScrollRanges();
  void drawFrameNow();
  int clientWidth() const;
  int clientHeight() const;

  cGUIMaster* form_ = nullptr;
  QScrollBar* xScroll_;
  QScrollBar* yScroll_;
  QWidget* corner_;
  QImage backBuffer_;
  QImage screen_;
  int tool_ = -1;
  int lineWidth_ = 1;
  bool rubberBand_ = false;
  bool mouseDown_ = false;
  QPointF mouseDownPoint_;
  bool frameBusy_ = false;
  double startX_ = 0, startY_ = 0, lastX_ = 0, lastY_ = 0;
  std::string lastSelected_;
  int pointer_ = 0;
  bool drawing_ = false;
  // A frame was asked for while the surface was hidden; it is drawn when the surface is shown.
  bool drawWhenShown_ = false;
  bool drawAgain_ = false;
  int holds_ = 0;
  bool drawHeld_ = false;
};

// Qt's buttons and modifiers as the surface's numbers.
int buttonValue(Qt::MouseButtons buttons);
int shiftValue(Qt::KeyboardModifiers modifiers);

}  // namespace zantro::designer
