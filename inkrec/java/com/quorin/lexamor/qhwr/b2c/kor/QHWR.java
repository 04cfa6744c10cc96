package com.quorin.lexamor.qhwr.b2c.kor;

/**
 * The handwriting engine of libinkrec. Every call returns the engine's result code. Each method's arrays
 * and codes: share/doc/halcyon/java.md of the installed package.
 */
public class QHWR {
    static {
        System.loadLibrary("inkrec");
    }

    public native int Create();
    public native int Close();
    public native int SetAttribute(int type, int[][] modes, int nMode, int[] cands);
    public native int AddPoint(int x, int y);
    public native int EndStroke();
    public native int InkClear();
    public native int Recognize(char[] result);
    public native int GetInkCount(int[] count);
    public native int GetInkPoint(int[] x, int[] y, int index);
    public native int SetInkBuff(short[] points, int nPoints);
    public native int SetWritingArea(int left, int top, int right, int bottom, int sizeRate);
    public native int LoadDict(byte[] main, byte[] user);
    public native int CheckWordInDict(char[] word);
    public native int AddWordToUserDict(char[] word);
    public native int SaveUserDict(byte[] store, int[] size);
    public native int LoadLangModel(byte[] model);
    public native int GetRevision(char[] revision);
    public native int SetUserCharSet(char[] codes, int n);
    public native int FreeUserCharSet();
    public native int SetUserVowelCharSet(char[] codes, int n);
    public native int FreeUserVowelCharSet();
    public native int SetParam(int type, byte[] param);
    public native int GetParam(int type, byte[] param);
    public native int SaveUADB(byte[] db, int[] size);
    public native int LoadUADB(byte[] db);
    public native int ClearUAInfo();
    public native int ConfirmCand(int index);
    public native int QHWRClearUserModel();
    public native int QHWRStoreUserModel(byte[] model, int[] size);
    public native int QHWRLoadUserModel(byte[] model, int size);
    public native int QHWRUnregisterUserModel(int code);
    public native int QHWRRegisterUserModel(int code);
    public native int QHWRGetUserModelInkBuff(int n, int code, char[] outCode, int[] points);
    public native int QHWRGetUserModelInkPointSize(int code, int[] size);
    public native int QHWRGetUserModelSize(int[] size);
}
