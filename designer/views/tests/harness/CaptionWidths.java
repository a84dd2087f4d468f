package VB;

/**
 * Prints the width the running controls give each printable letter when they cut a caption short or wrap
 * a label's caption: "CaptionWidths <family> <pixel size>" writes one line "<code> <width>" per letter
 * from 32 to 126 and from 160 to 255.
 */
public class CaptionWidths {
    public static void main(String[] args) {
        java.awt.Font font = new java.awt.Font(args[0], java.awt.Font.PLAIN, 1).deriveFont(Float.parseFloat(args[1]));
        StringBuilder out = new StringBuilder();
        for (int c = 32; c < 256; c++) {
            if (c == 127) c = 160;
            out.append(c).append(' ').append(ControlParts.letterWidth(font, c)).append('\n');
        }
        System.out.print(out);
    }
}
