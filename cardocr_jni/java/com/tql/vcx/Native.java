package com.tql.vcx;

/**
 * The card engine, reached through libKRDjni. Call KRD_LoadTemplateData, then
 * KRD_InitEngine, then KRD_Recognize and the getters for each card, and
 * KRD_CloseEngine at the end. The bridge keeps one engine and one result for
 * the whole process: calls from several threads are taken one at a time, and
 * the getters answer for the card recognised last, by whichever thread; a
 * recognition that fails changes none of them. Each method's arrays and codes:
 * share/doc/halcyon/java.md of the installed package.
 */
public final class Native {
    static {
        System.loadLibrary("KRDjni");
    }

    private Native() {}

    /** 1 when the card was read; -1 otherwise. Both pictures come back with their rows reversed. */
    public static native int KRD_Recognize(byte[] gray, byte[] color, int width, int height, int[] unused);

    public static native int KRD_InitEngine();

    public static native int KRD_CloseEngine();

    /** Takes size bytes of data, or reads the installed data file when data is null. */
    public static native int KRD_LoadTemplateData(byte[] data, int size);

    public static native int KRD_get_lineNum();

    public static native int KRD_get_itemType(int index);

    public static native String KRD_get_itemText2(int index);

    /** Side mask of a 320 x 240 preview frame: 1 left, 2 top, 4 right, 8 bottom; 15 for three or more. */
    public static native int KRD_DetectEdge(byte[] frame);

    public static native int KRD_get_imageRoiWidth();

    public static native int KRD_get_imageRoiHeight();

    public static native int KRD_get_roiX();

    public static native int KRD_get_roiY();

    public static native int KRD_get_roiEndX();

    public static native int KRD_get_roiEndY();

    public static native int KRD_get_flgROI();

    public static native byte[] KRD_get_ColorImageData();

    /** {x, y, width, height} of a result line. */
    public static native int[] KRD_get_itemPos(int index);
}
