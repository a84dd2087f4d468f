package VB;

/** The common file, colour and message dialogs. Never shown on the form itself. */
public class CommonDialog implements IZantroControl, IEventSource {
    private String zFileName = "";
    private String zDialogTitle = "";
    private String zFilter = "";
    private String zInitDir = "";
    // The colour chosen, black (classic's) until one is.
    private int zColor = ControlSupport.defaultColour(this, "Color");
    private boolean zCancelError;
    private String zTag = "";

    public CommonDialog() {
    }

    public void $FileName(String v) { zFileName = v == null ? "" : v; }
    public String $FileName() { return zFileName; }
    public String $FileTitle() { return new java.io.File(zFileName).getName(); }
    public void $DialogTitle(String v) { zDialogTitle = v == null ? "" : v; }
    public String $DialogTitle() { return zDialogTitle; }
    /** "Text files|*.txt|All files|*.*" */
    public void $Filter(String v) { zFilter = v == null ? "" : v; }
    public String $Filter() { return zFilter; }
    public void $InitDir(String v) { zInitDir = v == null ? "" : v; }
    public String $InitDir() { return zInitDir; }
    public void $Color(int v) { zColor = v; }
    public int $Color() { return zColor; }
    public void $CancelError(boolean v) { zCancelError = v; }
    public boolean $CancelError() { return zCancelError; }
    public void $Tag(String v) { zTag = v; }
    public String $Tag() { return zTag; }

    public void ShowOpen() { showFile(true); }
    public void ShowSave() { showFile(false); }

    public void ShowColor() {
        java.awt.Color c = javax.swing.JColorChooser.showDialog(null, zDialogTitle, ControlSupport.color(zColor));
        if (c != null) zColor = ControlSupport.bgr(c);
        else cancelled();
    }

    private void showFile(boolean open) {
        javax.swing.JFileChooser chooser = new javax.swing.JFileChooser(zInitDir.isEmpty() ? null : zInitDir);
        if (!zDialogTitle.isEmpty()) chooser.setDialogTitle(zDialogTitle);
        if (!zFileName.isEmpty()) chooser.setSelectedFile(new java.io.File(zFileName));
        String[] parts = zFilter.split("\\|");
        for (int i = 0; i + 1 < parts.length; i += 2) {
            final String[] patterns = parts[i + 1].split(";");
            final String text = parts[i];
            chooser.addChoosableFileFilter(new javax.swing.filechooser.FileFilter() {
                public boolean accept(java.io.File f) {
                    if (f.isDirectory()) return true;
                    for (String p : patterns) {
                        String pattern = p.trim();
                        if (pattern.equals("*.*") || pattern.equals("*")) return true;
                        if (pattern.startsWith("*") && f.getName().toLowerCase().endsWith(pattern.substring(1).toLowerCase())) return true;
                    }
                    return false;
                }
                public String getDescription() { return text; }
            });
        }
        int answer = open ? chooser.showOpenDialog(null) : chooser.showSaveDialog(null);
        if (answer == javax.swing.JFileChooser.APPROVE_OPTION) zFileName = chooser.getSelectedFile().getPath();
        else cancelled();
    }

    private void cancelled() {
        if (zCancelError) throw new RuntimeException("Cancel was selected.");
    }

    private Object zOwner;
    private String zName;
    private int zIndex = -1;

    public void zantroBind(Object owner, String name, int index) { zOwner = owner; zName = name; zIndex = index; }
    public Object zantroOwner() { return zOwner; }
    public String zantroName() { return zName; }
    public int zantroIndex() { return zIndex; }
}
