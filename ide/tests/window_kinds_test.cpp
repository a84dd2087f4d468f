// The framework's window classes judged in the real JVM under a virtual display: each kind of window
// (subclassed the way a designed form is) keeps a size and a request to show itself set before it is
// loaded (an applet's or an MDI child's size reads back as set until its host lays it out: the applet
// viewer of the new project is made that large), runs the Load handler of its own kind before the "Form_"
// one, and delivers its mouse and window events to its handlers by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ide/tests/shell_run.h"
#include "ide/tests/without_display.h"

namespace fs = std::filesystem;

namespace {

using namespace zantro::shelltest;

// The Java program that the test writes out and compiles. Its helper call finds a public method by
// name and number of arguments, so "$Width" with one argument sets the width and without arguments
// reads it. In check the size, the request to show and the tag are set before fireLoaded, because
// the test is about values that arrive before loading. The mouse event is sent to the content
// pane, not to the window itself. The Dialog class has a Form_Load besides its Dialog_Load, which
// must stay silent. System.exit ends the JVM, which open windows would otherwise keep running.
const char* kWindowsCheckSource = R"JAVA(import java.awt.Component;
import java.awt.Container;
import java.awt.event.MouseEvent;
import java.awt.event.WindowEvent;
import java.lang.reflect.Method;

public class WindowsCheck {
    static void say(String s) { System.out.println(s); }

    public static class F extends VB.Form {
        public void Form_Load() { say("Form Load"); }
        public void Form_Click() { say("Form Click"); }
        public void Form_MouseDown(int b, int s, float x, float y) { say("Form MouseDown " + b + " " + s + " " + x + " " + y); }
        public void Form_Unload(int cancel) { say("Form Unload " + cancel); }
    }
    public static class D extends VB.Dialog {
        public void Dialog_Load() { say("Dialog Load"); }
        public void Form_Load() { say("Dialog reached Form_Load"); }
        public void Form_Click() { say("Dialog Click"); }
    }
    public static class M extends VB.MDIForm {
        public void MDIForm_Load() { say("MDIForm Load"); }
        public void Form_DblClick() { say("MDIForm DblClick"); }
    }
    public static class C extends VB.MDIChild {
        public void Form_Load() { say("MDIChild Load"); }
        public void MDIChild_Click() { say("MDIChild Click"); }
    }
    public static class A extends VB.Applet {
        public void Applet_Load() { say("Applet Load"); }
        public void Form_MouseUp(int b, int s, float x, float y) { say("Applet MouseUp " + b + " " + x); }
    }

    static Object call(Object target, String name, Object... args) throws Exception {
        for (Method m : target.getClass().getMethods()) {
            if (m.getName().equals(name) && m.getParameterCount() == args.length) return m.invoke(target, args);
        }
        throw new NoSuchMethodException(name);
    }

    static void check(String kind, Component w, Container content, boolean topLevel, int mouseId, int clicks) throws Exception {
        call(w, "$Width", 300);
        call(w, "$Height", 200);
        call(w, "$Visible", true);
        call(w, "$Tag", "t");
        say(kind + " before load: visible " + w.isVisible() + ", width " + call(w, "$Width") + ", height " + call(w, "$Height") + ", tag " + call(w, "$Tag"));
        call(w, "fireLoaded");
        say(kind + " loaded: visible " + w.isVisible());
        if (topLevel) say(kind + " client area " + call(w, "$Width") + "x" + call(w, "$Height"));
        else say(kind + " outer size " + w.getWidth() + "x" + w.getHeight() + ", reads " + call(w, "$Width") + "x" + call(w, "$Height"));
        call(w, "$BackColor", 0x0000FF);
        say(kind + " back colour " + call(w, "$BackColor") + ", content red " + content.getBackground().getRed());
        if (!topLevel) {
            // A shown top-level window's position is the window system's to confirm, so only the others say it.
            call(w, "$Left", 7);
            call(w, "$Top", 9);
            say(kind + " at " + call(w, "$Left") + "," + call(w, "$Top"));
        }
        content.dispatchEvent(new MouseEvent(content, mouseId, 0, 0, 5, 6, clicks, false, MouseEvent.BUTTON1));
    }

    public static void main(String[] args) throws Exception {
        F f = new F();
        check("Form", f, f.getContentPane(), true, MouseEvent.MOUSE_CLICKED, 1);
        f.getContentPane().dispatchEvent(new MouseEvent(f.getContentPane(), MouseEvent.MOUSE_PRESSED, 0, MouseEvent.SHIFT_DOWN_MASK, 5, 6, 1, false, MouseEvent.BUTTON1));
        f.dispatchEvent(new WindowEvent(f, WindowEvent.WINDOW_CLOSING));
        D d = new D();
        d.$Modal(false);
        check("Dialog", d, d.getContentPane(), true, MouseEvent.MOUSE_CLICKED, 1);
        M m = new M();
        check("MDIForm", m, m.getContentPane(), true, MouseEvent.MOUSE_CLICKED, 2);
        C c = new C();
        check("MDIChild", c, c.getContentPane(), false, MouseEvent.MOUSE_CLICKED, 1);
        A a = new A();
        check("Applet", a, a.getContentPane(), false, MouseEvent.MOUSE_RELEASED, 1);
        System.exit(0);
    }
}
)JAVA";

// The whole output in order, compared as one string, so an extra line fails the test as much as a
// missing one: "Dialog reached Form_Load" must not turn up after "Dialog Load". The colour
// 0x0000FF reads back as 255 and gives the content a red part of 255, so red sits in the lowest
// byte, where Java's own RGB order has blue. The press of the first button with Shift held at 5,6
// becomes "1 1 5.0 6.0". Of the five kinds, the applet alone is visible before it is loaded.
const char* kExpected =
    "Form before load: visible false, width 300, height 200, tag t\n"
    "Form Load\n"
    "Form loaded: visible true\n"
    "Form client area 300x200\n"
    "Form back colour 255, content red 255\n"
    "Form Click\n"
    "Form MouseDown 1 1 5.0 6.0\n"
    "Form Unload 0\n"
    "Dialog before load: visible false, width 300, height 200, tag t\n"
    "Dialog Load\n"
    "Dialog loaded: visible true\n"
    "Dialog client area 300x200\n"
    "Dialog back colour 255, content red 255\n"
    "Dialog Click\n"
    "MDIForm before load: visible false, width 300, height 200, tag t\n"
    "MDIForm Load\n"
    "MDIForm loaded: visible true\n"
    "MDIForm client area 300x200\n"
    "MDIForm back colour 255, content red 255\n"
    "MDIForm DblClick\n"
    "MDIChild before load: visible false, width 300, height 200, tag t\n"
    "MDIChild Load\n"
    "MDIChild loaded: visible true\n"
    "MDIChild outer size 300x200, reads 300x200\n"
    "MDIChild back colour 255, content red 255\n"
    "MDIChild at 7,9\n"
    "MDIChild Click\n"
    "Applet before load: visible true, width 300, height 200, tag t\n"
    "Applet Load\n"
    "Applet loaded: visible true\n"
    "Applet outer size 300x200, reads 300x200\n"
    "Applet back colour 255, content red 255\n"
    "Applet at 7,9\n"
    "Applet MouseUp 1 5.0\n";

// Compiles the Java program against the built jar, runs it under a virtual display and compares
// what it prints. Both steps catch their output in the same two files of the folder, so the run
// replaces what the compiler wrote; that text is already held in compiled.
TEST(WindowKinds, sizeVisibilityHandlersAndEventsBehaveAlikeInEveryKindOfWindow) {
  // The shell's "command -v" fails when xvfb-run is not installed; the test is then skipped, not
  // failed.
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no virtual display";
  fs::path dir = freshTestFolder("zantro_windows_");
  const std::string jar = std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar";
  writeFile(dir / "WindowsCheck.java", kWindowsCheckSource);
  // The option -d puts the main class and its nested window classes into the test folder, which
  // the run below adds to its class path after the jar.
  RunResult compiled = runShell(quote(ZANTRO_JAVAC) + " -nowarn -cp " + quote(jar) + " -d " + quote(dir.string()) +
                                    " " + quote((dir / "WindowsCheck.java").string()),
                                dir);
  // Without class files the run would only add a misleading second failure, so the test stops
  // here. The folder then stays on disk with the source and the compiler's messages.
  ASSERT_EQ(compiled.status, 0) << compiled.err;
  // A window that never finishes would hang the test run, so timeout ends it after 120 seconds
  // with status 124, which fails the status check below. The option -a lets xvfb-run pick a free
  // display number, so runs side by side do not collide. -Xverify:all has the JVM verify the
  // bytecode of the jar's classes too.
  RunResult r = runShell("timeout 120 xvfb-run -a java -Xverify:all -cp " + quote(jar + ":" + dir.string()) +
                             " WindowsCheck",
                         dir);
  // Both checks are EXPECT, so a crash halfway still shows how far the output got, with the Java
  // error text beside it.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kExpected) << r.err;
  fs::remove_all(dir);
}

}  // namespace
