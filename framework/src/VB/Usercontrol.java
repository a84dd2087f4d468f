package VB;

/** Base class of user controls: a panel that can be placed on designed forms. */
public class Usercontrol extends javax.swing.JPanel implements IZantroControl {
    public Usercontrol() {
        super(null);
    }
}
