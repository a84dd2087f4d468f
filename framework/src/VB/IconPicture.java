package VB;

import java.awt.image.BufferedImage;

/**
 * Reads the pictures of icon (.ico) and cursor (.cur) files, which Image I/O has no reader for: the largest
 * image of the file, stored either as PNG or as a device-independent bitmap (1, 4, 8, 24 or 32 bits a
 * pixel) followed by its transparency mask.
 */
public final class IconPicture {
    private IconPicture() {}

    /** The picture of the icon or cursor file's bytes; null when they are no icon or cursor this reads. */
    public static BufferedImage read(byte[] data) {
        if (data == null || data.length < 6 || u16(data, 0) != 0) return null;
        int kind = u16(data, 2);
        int count = u16(data, 4);
        if ((kind != 1 && kind != 2) || count == 0 || data.length < 6 + 16 * count) return null;
        int best = -1;
        long bestArea = -1;
        for (int i = 0; i < count; i++) {
            int at = 6 + 16 * i;
            int w = data[at] & 0xFF, h = data[at + 1] & 0xFF;
            long area = (long) (w == 0 ? 256 : w) * (h == 0 ? 256 : h);
            if (area > bestArea) {
                bestArea = area;
                best = at;
            }
        }
        long size = u32(data, best + 8), offset = u32(data, best + 12);
        if (offset < 0 || size <= 0 || offset + size > data.length) return null;
        byte[] image = java.util.Arrays.copyOfRange(data, (int) offset, (int) (offset + size));
        try {
            if (image.length >= 8 && (image[0] & 0xFF) == 0x89 && image[1] == 'P' && image[2] == 'N' && image[3] == 'G') {
                return javax.imageio.ImageIO.read(new java.io.ByteArrayInputStream(image));
            }
            return bitmap(image);
        } catch (java.io.IOException e) {
            return null;
        } catch (RuntimeException e) {
            return null;  // a damaged file shows no picture
        }
    }

    // A BITMAPINFOHEADER, its palette, the pixel rows (bottom up, each padded to 4 bytes) and the 1-bit
    // mask of the transparent pixels (also bottom up and padded), which is twice counted in the height.
    private static BufferedImage bitmap(byte[] b) {
        if (b.length < 40) return null;
        int headerSize = (int) u32(b, 0);
        int width = (int) u32(b, 4);
        int height = (int) u32(b, 8) / 2;
        int bits = u16(b, 14);
        if (headerSize < 40 || width <= 0 || height <= 0 || width > 1024 || height > 1024) return null;
        if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return null;
        int colors = bits <= 8 ? (u32(b, 32) == 0 ? 1 << bits : (int) u32(b, 32)) : 0;
        int palette = headerSize;
        int pixels = palette + 4 * colors;
        int rowBytes = ((width * bits + 31) / 32) * 4;
        int maskRow = ((width + 31) / 32) * 4;
        int mask = pixels + rowBytes * height;
        if (pixels + rowBytes * height > b.length) return null;
        boolean hasMask = bits != 32 && mask + maskRow * height <= b.length;
        BufferedImage out = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB);
        for (int y = 0; y < height; y++) {
            int row = pixels + rowBytes * (height - 1 - y);
            for (int x = 0; x < width; x++) {
                int argb;
                if (bits == 32) {
                    int p = row + 4 * x;
                    argb = (b[p + 3] & 0xFF) << 24 | (b[p + 2] & 0xFF) << 16 | (b[p + 1] & 0xFF) << 8 | (b[p] & 0xFF);
                } else if (bits == 24) {
                    int p = row + 3 * x;
                    argb = 0xFF000000 | (b[p + 2] & 0xFF) << 16 | (b[p + 1] & 0xFF) << 8 | (b[p] & 0xFF);
                } else {
                    int bit = x * bits;
                    int index = ((b[row + bit / 8] & 0xFF) >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
                    int p = palette + 4 * Math.min(index, colors - 1);
                    argb = 0xFF000000 | (b[p + 2] & 0xFF) << 16 | (b[p + 1] & 0xFF) << 8 | (b[p] & 0xFF);
                }
                if (hasMask) {
                    int m = mask + maskRow * (height - 1 - y);
                    if (((b[m + x / 8] >> (7 - x % 8)) & 1) != 0) argb = 0;
                }
                out.setRGB(x, y, argb);
            }
        }
        return out;
    }

    private static int u16(byte[] b, int at) { return (b[at] & 0xFF) | (b[at + 1] & 0xFF) << 8; }

    private static long u32(byte[] b, int at) {
        return (b[at] & 0xFFL) | (b[at + 1] & 0xFFL) << 8 | (b[at + 2] & 0xFFL) << 16 | (b[at + 3] & 0xFFL) << 24;
    }
}
