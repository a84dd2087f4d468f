package VB;

/**
 * A database connection through JDBC: ConnectionString is the JDBC URL (the driver must be on the
 * class path). Never shown on the form itself.
 */
public class Database implements IZantroControl, IEventSource {
    private String zConnectionString = "";
    private String zUser = "";
    private String zPassword = "";
    private java.sql.Connection zConnection;
    private String zTag = "";

    public Database() {
    }

    public void $ConnectionString(String v) { zConnectionString = v == null ? "" : v; }
    public String $ConnectionString() { return zConnectionString; }
    public void $User(String v) { zUser = v == null ? "" : v; }
    public void $Password(String v) { zPassword = v == null ? "" : v; }
    public String $User() { return zUser; }
    public String $Password() { return zPassword; }
    public void $Tag(String v) { zTag = v; }
    public String $Tag() { return zTag; }

    public boolean Open() {
        try {
            zConnection = java.sql.DriverManager.getConnection(zConnectionString, zUser, zPassword);
            return true;
        } catch (java.sql.SQLException e) {
            _Error(e.getMessage());
            return false;
        }
    }

    public void Close() {
        try {
            if (zConnection != null) zConnection.close();
        } catch (java.sql.SQLException e) {
            _Error(e.getMessage());
        }
        zConnection = null;
    }

    /** Runs a statement that returns no rows; the number of rows changed, -1 on failure. */
    public int Execute(String sql) {
        if (zConnection == null && !Open()) return -1;
        try {
            java.sql.Statement s = zConnection.createStatement();
            try {
                return s.executeUpdate(sql);
            } finally {
                s.close();
            }
        } catch (java.sql.SQLException e) {
            _Error(e.getMessage());
            return -1;
        }
    }

    public java.sql.Connection getConnection() { return zConnection; }

    public void _Error(String Description) { ControlSupport.raise(this, "Error", Description); }

    private Object zOwner;
    private String zName;
    private int zIndex = -1;

    public void zantroBind(Object owner, String name, int index) { zOwner = owner; zName = name; zIndex = index; }
    public Object zantroOwner() { return zOwner; }
    public String zantroName() { return zName; }
    public int zantroIndex() { return zIndex; }
}
