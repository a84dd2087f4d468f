package VB;

/** A TCP connection: Connect or Listen, SendData, and DataArrival events read with GetData. */
public class Winsock implements IZantroControl, IEventSource {
    private String zRemoteHost = "";
    private int zRemotePort;
    private int zLocalPort;
    private java.net.Socket zSocket;
    private java.net.ServerSocket zServer;
    private final StringBuffer zReceived = new StringBuffer();
    private String zTag = "";

    public Winsock() {
    }

    public void $RemoteHost(String v) { zRemoteHost = v == null ? "" : v; }
    public String $RemoteHost() { return zRemoteHost; }
    public void $RemotePort(int v) { zRemotePort = v; }
    public int $RemotePort() { return zRemotePort; }
    public void $LocalPort(int v) { zLocalPort = v; }
    public int $LocalPort() { return zLocalPort; }
    public void $Tag(String v) { zTag = v; }
    public String $Tag() { return zTag; }
    /** 0 closed, 2 listening, 7 connected. */
    public int $State() { return zSocket != null ? 7 : zServer != null ? 2 : 0; }

    public void Connect() {
        try {
            zSocket = new java.net.Socket(zRemoteHost, zRemotePort);
            startReader();
            fireLater("Connect");
        } catch (java.io.IOException e) {
            _Error(e.getMessage());
        }
    }

    public void Listen() {
        try {
            zServer = new java.net.ServerSocket(zLocalPort);
            Thread t = new Thread(new Runnable() {
                public void run() {
                    try {
                        zSocket = zServer.accept();
                        startReader();
                        fireLater("ConnectionRequest");
                    } catch (java.io.IOException e) {
                        // closed while listening
                    }
                }
            });
            t.setDaemon(true);
            t.start();
        } catch (java.io.IOException e) {
            _Error(e.getMessage());
        }
    }

    public void SendData(String data) {
        try {
            if (zSocket == null) return;
            zSocket.getOutputStream().write(data.getBytes("UTF-8"));
            zSocket.getOutputStream().flush();
        } catch (java.io.IOException e) {
            _Error(e.getMessage());
        }
    }

    public String GetData() {
        String s = zReceived.toString();
        zReceived.setLength(0);
        return s;
    }

    public void Close() {
        try {
            if (zSocket != null) zSocket.close();
            if (zServer != null) zServer.close();
        } catch (java.io.IOException e) {
            // already closed
        }
        zSocket = null;
        zServer = null;
    }

    private void startReader() {
        final java.net.Socket socket = zSocket;
        Thread t = new Thread(new Runnable() {
            public void run() {
                byte[] buffer = new byte[4096];
                try {
                    java.io.InputStream in = socket.getInputStream();
                    for (int n; (n = in.read(buffer)) > 0;) {
                        final int count = n;
                        zReceived.append(new String(buffer, 0, n, "UTF-8"));
                        later(new Runnable() {
                            public void run() { _DataArrival(count); }
                        });
                    }
                } catch (java.io.IOException e) {
                    // connection ended
                }
                fireLater("Close");
            }
        });
        t.setDaemon(true);
        t.start();
    }

    private void fireLater(final String event) {
        later(new Runnable() {
            public void run() {
                if (event.equals("Connect")) _Connect();
                else if (event.equals("Close")) _Close();
                else _ConnectionRequest();
            }
        });
    }

    // The connection's events come on the event thread in the order they happened, and only once the Load
    // of the window the control lies on has ended: a connection made in Load raises its Connect after it, as
    // in classic Visual Basic. The events waiting are kept on the event thread.
    private final java.util.ArrayDeque<Runnable> zEvents = new java.util.ArrayDeque<Runnable>();
    private boolean zWaitingForLoad;

    private void later(final Runnable event) {
        javax.swing.SwingUtilities.invokeLater(new Runnable() {
            public void run() {
                zEvents.add(event);
                raiseNext();
            }
        });
    }

    private final Runnable zRaiseNext = new Runnable() {
        public void run() { raiseNext(); }
    };

    private final Runnable zLoaded = new Runnable() {
        public void run() {
            zWaitingForLoad = false;
            raiseNext();
        }
    };

    private void raiseNext() {
        if (zWaitingForLoad || zEvents.isEmpty()) return;
        Object window = ControlSupport.loadingWindowOf(zOwner);
        if (window != null) {
            zWaitingForLoad = true;
            ControlSupport.afterLoad(window, new Runnable() {
                public void run() { javax.swing.SwingUtilities.invokeLater(zLoaded); }
            });
            return;
        }
        // Each event in a turn of its own: one whose error leaves it ends only that event.
        Runnable next = zEvents.poll();
        if (!zEvents.isEmpty()) javax.swing.SwingUtilities.invokeLater(zRaiseNext);
        next.run();
    }

    public void _Connect() { ControlSupport.raise(this, "Connect"); }
    public void _Close() { ControlSupport.raise(this, "Close"); }
    public void _ConnectionRequest() { ControlSupport.raise(this, "ConnectionRequest"); }
    public void _DataArrival(int bytesTotal) { ControlSupport.raise(this, "DataArrival", bytesTotal); }
    public void _Error(String Description) { ControlSupport.raise(this, "Error", Description); }

    private Object zOwner;
    private String zName;
    private int zIndex = -1;

    public void zantroBind(Object owner, String name, int index) { zOwner = owner; zName = name; zIndex = index; }
    public Object zantroOwner() { return zOwner; }
    public String zantroName() { return zName; }
    public int zantroIndex() { return zIndex; }
}
