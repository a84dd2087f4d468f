package VB;

/**
 * A timer: raises Timer every Interval milliseconds while Enabled, the first time once the window it lies on
 * has loaded. Never shown.
 */
public class Timer implements IZantroControl, IEventSource, java.awt.event.ActionListener {
    private final javax.swing.Timer zTimer = new javax.swing.Timer(0, this);
    private boolean zEnabled = true;
    private int zInterval;
    private String zTag = "";

    public Timer() {
        zTimer.setRepeats(true);
        // A timer may tick before any window has loaded (one of a class the program makes before its first
        // window): an error that leaves its event then reaches the event thread as any other event's does,
        // and is reported in the language's words, not as a Java trace.
        ControlSupport.reportErrorsLeavingEvents();
    }

    public void $Interval(int v) { zInterval = Math.max(0, v); zTimer.setDelay(zInterval); zTimer.setInitialDelay(zInterval); update(); }
    public int $Interval() { return zInterval; }
    public void $Enabled(boolean v) { zEnabled = v; update(); }
    public boolean $Enabled() { return zEnabled; }
    public void $Tag(String v) { zTag = v; }
    public String $Tag() { return zTag; }

    // A timer runs only with an interval above 0, and restarts its count when changed.
    private void update() {
        if (zEnabled && zInterval > 0) zTimer.restart();
        else zTimer.stop();
    }

    public void _Timer() { ControlSupport.raise(this, "Timer"); }

    // A tick that came while the Load of the timer's window still ran: raised once Load has ended, unless
    // the timer was stopped meanwhile; the ticks until then are that one. Kept on the event thread.
    private boolean zHeld;
    private final Runnable zRaiseHeld = new Runnable() {
        public void run() {
            zHeld = false;
            if (zTimer.isRunning()) actionPerformed(null);
        }
    };

    /** Whether the tick waits for the Load of the timer's window, which has not ended. */
    private boolean heldUntilLoaded() {
        if (zHeld) return true;
        Object window = ControlSupport.loadingWindowOf(zOwner);
        if (window == null) return false;
        zHeld = true;
        ControlSupport.afterLoad(window, new Runnable() {
            public void run() { java.awt.EventQueue.invokeLater(zRaiseHeld); }
        });
        return true;
    }

    // A timer of an unloaded window stops at its next tick, without one more event, and runs again as
    // it was set once the window is shown again.
    private final Runnable zResume = new Runnable() {
        public void run() { update(); }
    };

    private boolean stoppedByUnload() {
        Object window = ControlSupport.unloadedWindowOf(zOwner);
        if (window == null) return false;
        zTimer.stop();
        ControlSupport.whenShownAgain(window, zResume);
        return true;
    }

    public void actionPerformed(java.awt.event.ActionEvent e) {
        if (stoppedByUnload() || heldUntilLoaded()) return;
        boolean handled = false;
        try {
            _Timer();
            handled = true;
        } finally {
            // Swing's timer clears its pending tick only after the event returns: an error that leaves the
            // event (one no handler caught, as in a run built for the debugger) would keep it pending, and
            // the timer would never fire again. Restarting clears it; the error goes on to its report.
            if (!handled && zTimer.isRunning()) zTimer.restart();
        }
    }

    private Object zOwner;
    private String zName;
    private int zIndex = -1;

    public void zantroBind(Object owner, String name, int index) { zOwner = owner; zName = name; zIndex = index; }
    public Object zantroOwner() { return zOwner; }
    public String zantroName() { return zName; }
    public int zantroIndex() { return zIndex; }
}
