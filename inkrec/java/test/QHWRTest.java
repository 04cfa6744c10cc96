import com.quorin.lexamor.qhwr.b2c.kor.QHWR;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.List;

/** Drives every native of QHWR through the real JVM and checks each result code. */
public class QHWRTest extends Checks {
    static final int NOT_RECOGNIZED_TAVIK = 0x10000001;
    static final int INK_LIMIT = 2598;

    static char[] word(String s) {
        return (s + "\0").toCharArray();
    }

    static byte[] langModel(int slot, String magic, int length) {
        byte[] b = new byte[length];
        byte[] m = magic.getBytes();
        System.arraycopy(m, 0, b, 0, Math.min(m.length, length));
        if (length > 23) {
            b[22] = (byte) slot;
            b[23] = (byte) (slot >> 8);
        }
        return b;
    }

    // Puts the strokes of a sample ink file into the engine's ink.
    static boolean loadInk(QHWR q, String path) {
        List<String> lines;
        try {
            lines = Files.readAllLines(Paths.get(path));
        } catch (IOException e) {
            expect("read " + path, 1, 0);
            return false;
        }
        q.InkClear();
        for (String line : lines) {
            if (line.isEmpty() || line.startsWith("#")) continue;
            for (String p : line.trim().split(" +")) {
                String[] xy = p.split(",");
                q.AddPoint(Integer.parseInt(xy[0]), Integer.parseInt(xy[1]));
            }
            q.EndStroke();
        }
        return true;
    }

    // The first string of a sentence result.
    static String firstString(char[] text) {
        return new String(text, 0, new String(text).indexOf('\0'));
    }

    // The written line of a sample ink file reads as its two words, and
    // without word spaces as one.
    static void readKoreanLine(QHWR q, String path) {
        if (!loadInk(q, path)) return;
        char[] text = new char[3 * 21];
        for (int options : new int[] {0x110, 0x100}) {
            int[] n = {3};
            expect("SetAttribute Korean line " + options, q.SetAttribute(1, new int[][] {{101, options}}, 1, n), 0);
            expect("Recognize Korean line " + options, q.Recognize(text), 0);
            String first = firstString(text);
            expect("Korean line read " + options, first.equals(options == 0x110 ? "\uC6B0\uB9AC \uB098\uB77C" : "\uC6B0\uB9AC\uB098\uB77C") ? 1 : 0, 1);
        }
        q.InkClear();
    }

    // Two hanzi written side by side in one box read as a row.
    static void readChineseRow(QHWR q, String path) {
        if (!loadInk(q, path)) return;
        char[] text = new char[3 * 21];
        int[] n = {3};
        expect("SetWritingArea for the row", q.SetWritingArea(0, 0, 250, 120, 40), 0);
        expect("SetAttribute Chinese row", q.SetAttribute(1, new int[][] {{104, 0}}, 1, n), 0);
        expect("Recognize Chinese row", q.Recognize(text), 0);
        expect("Chinese row read", firstString(text).equals("\u4E2D\u6587") ? 1 : 0, 1);
        expect("SetWritingArea back", q.SetWritingArea(0, 0, 100, 100, 40), 0);
        q.InkClear();
    }

    // A handwritten syllable, han: hieut, the vowel a and the final nieun.
    static final int[][] HAN = {
        {30, 8, 40, 14},
        {14, 22, 20, 22, 27, 22, 33, 22, 39, 22, 45, 22, 52, 22, 58, 22},
        {36, 29, 31, 30, 26, 32, 23, 36, 22, 40, 23, 44, 26, 48, 31, 50, 36, 51, 41, 50, 46, 48, 49, 44, 50, 40, 49, 36, 46, 32, 41, 30, 36, 29},
        {72, 4, 72, 10, 72, 17, 72, 23, 72, 30, 72, 36, 72, 43, 72, 49, 72, 56, 72, 62},
        {72, 32, 80, 32, 88, 32},
        {22, 68, 22, 74, 22, 81, 22, 88, 22, 94, 28, 94, 35, 94, 41, 94, 48, 94, 54, 94, 60, 94, 67, 94, 73, 94, 80, 94, 86, 94},
    };

    static void writeStrokes(QHWR q, int[][] strokes) {
        q.InkClear();
        for (int[] stroke : strokes) {
            for (int i = 0; i < stroke.length; i += 2) q.AddPoint(stroke[i], stroke[i + 1]);
            q.EndStroke();
        }
    }

    static void writeLetter(QHWR q) {
        q.InkClear();
        q.AddPoint(10, 10);
        q.AddPoint(20, 40);
        q.EndStroke();
    }

    record AttributeCase(String name, int[][] modes, int nMode, int[] cands, int code) {}

    // A refused SetAttribute leaves the attributes in force: the letter read
    // before still reads, whatever type the refused call carried.
    static void refusedAttributesChangeNothing(QHWR q) {
        int[] cands = {5};
        char[] out = new char[10];
        writeLetter(q);
        expect("SetAttribute Latin letters before the refusals", q.SetAttribute(0, new int[][] {{0, 0xC}}, 1, cands), 0);
        expect("Recognize before the refusals", q.Recognize(out), 0);
        char letter = out[0];
        AttributeCase[] refused = {
            new AttributeCase("null modes", null, 1, new int[] {5}, 2),
            new AttributeCase("null cands", new int[][] {{0, 0xC}}, 1, null, 2),
            new AttributeCase("modes shorter than nMode", new int[][] {{0, 0xC}}, 2, new int[] {5}, 6),
            new AttributeCase("a null mode entry", new int[][] {null}, 1, new int[] {5}, 2),
            new AttributeCase("a short mode entry", new int[][] {{0}}, 1, new int[] {5}, 6),
            new AttributeCase("empty cands", new int[][] {{0, 0xC}}, 1, new int[0], 6),
            new AttributeCase("nMode 0", new int[][] {{101, 0x100}}, 0, new int[] {5}, 6),
            new AttributeCase("a negative nMode", new int[][] {{101, 0x100}}, -1, new int[] {5}, 6),
        };
        for (AttributeCase c : refused) {
            expect("SetAttribute of type 7 with " + c.name(), q.SetAttribute(7, c.modes(), c.nMode(), c.cands()), c.code());
            Arrays.fill(out, 'x');
            expect("Recognize after a refused SetAttribute with " + c.name(), q.Recognize(out), 0);
            expect("the letter still read after " + c.name(), out[0], letter);
        }
        q.InkClear();
    }

    // A refused Recognize recognises nothing. One that ran on a letter
    // read as a Hangul sentence would leave the count wanted at 0 (one
    // candidate), and the syllable written next would come back with fewer.
    static void refusedRecognizeChangesNothing(QHWR q) {
        int[][] syllables = {{101, 0x100}};
        char[] out = new char[5 * 21];
        int[] cands = {5};
        writeStrokes(q, HAN);
        expect("SetAttribute for the syllable alone", q.SetAttribute(1, syllables, 1, cands), 0);
        expect("Recognize the syllable alone", q.Recognize(out), 0);
        int alone = cands[0];
        expect("the syllable alone comes with more than one candidate", alone > 1 ? 1 : 0, 1);

        cands[0] = 5;
        expect("SetAttribute before the refused calls", q.SetAttribute(1, syllables, 1, cands), 0);
        writeLetter(q);
        expect("Recognize a letter as Hangul into null", q.Recognize(null), 2);
        expect("Recognize a letter as Hangul into a 1-char array", q.Recognize(new char[1]), 6);
        expect("count array untouched by the refused calls", cands[0], 5);
        writeStrokes(q, HAN);
        expect("Recognize the syllable after the refused calls", q.Recognize(out), 0);
        expect("the syllable han first after the refused calls", out[0], 0xD55C);
        expect("candidates after the refused calls", cands[0], alone);
        q.InkClear();
    }

    // A refused size rate leaves the area in force: in a much larger area
    // the hiragana a would read as the small a.
    static void refusedWritingAreaChangesNothing(QHWR q, String path) {
        if (!loadInk(q, path)) return;
        char[] out = new char[10];
        int[] cands = {5};
        int[][] japanese = {{112, 0}, {113, 0}, {114, 0}};
        expect("SetAttribute Japanese", q.SetAttribute(0, japanese, 3, cands), 0);
        expect("Recognize the hiragana a", q.Recognize(out), 0);
        expect("the hiragana a first", out[0], 0x3042);
        expect("SetWritingArea far larger with size rate 0", q.SetWritingArea(0, 0, 30000, 30000, 0), 4);
        cands[0] = 5;
        expect("Recognize after the refused area", q.Recognize(out), 0);
        expect("the hiragana a still first", out[0], 0x3042);
        q.InkClear();
    }

    record PointCase(String name, int x, int y, int code) {}

    // Java ints that no 16-bit coordinate holds are refused as a point off
    // the pad is, never cut to their low 16 bits.
    static void pointsOutsideSixteenBitsAreRefused(QHWR q) {
        PointCase[] cases = {
            new PointCase("x that wraps to 10", 65546, 20, 4),
            new PointCase("x and y that wrap to 300, 50", 131372, 65586, 4),
            new PointCase("x one past the pad", 32768, 0, 4),
            new PointCase("x of 40000", 40000, 0, 4),
            new PointCase("x that wraps to 0", -65536, 5, 4),
            new PointCase("y that wraps to 5", 5, -65531, 4),
            new PointCase("the smallest int", Integer.MIN_VALUE, 0, 4),
            new PointCase("the largest int", 0, Integer.MAX_VALUE, 4),
            new PointCase("a negative x", -1, 5, 4),
            new PointCase("the pad's far corner", 32767, 32767, 0),
            new PointCase("the pad's origin", 0, 0, 0),
        };
        int[] count = new int[1];
        int[] x = new int[1], y = new int[1];
        q.InkClear();
        for (PointCase c : cases) {
            q.GetInkCount(count);
            int before = count[0];
            expect("AddPoint " + c.name(), q.AddPoint(c.x(), c.y()), c.code());
            q.GetInkCount(count);
            expect("points stored after AddPoint " + c.name(), count[0], before + (c.code() == 0 ? 1 : 0));
            if (c.code() == 0) {
                q.GetInkPoint(x, y, before);
                expect("point stored by AddPoint " + c.name(), x[0] * 100000L + y[0], c.x() * 100000L + c.y());
            }
        }
        q.InkClear();
    }

    record AreaCase(String name, int left, int top, int right, int bottom, int code) {}

    // The edges are 16-bit too: an edge outside them is refused, not cut.
    static void areaEdgesOutsideSixteenBitsAreRefused(QHWR q) {
        AreaCase[] cases = {
            new AreaCase("a right edge that wraps to 100", 0, 0, 65636, 100, 4),
            new AreaCase("a left edge below 16 bits", -32769, 0, 100, 100, 4),
            new AreaCase("a top edge of the smallest int", 0, Integer.MIN_VALUE, 100, 100, 4),
            new AreaCase("a bottom edge one past 16 bits", 0, 0, 100, 32768, 4),
            new AreaCase("edges at the ends of 16 bits", -32768, -32768, 32767, 32767, 0),
            new AreaCase("an inverted area", 100, 100, 0, 0, 0),
            new AreaCase("an empty area", 5, 5, 5, 5, 0),
        };
        for (AreaCase c : cases) {
            expect("SetWritingArea with " + c.name(), q.SetWritingArea(c.left(), c.top(), c.right(), c.bottom(), 40), c.code());
        }
        expect("SetWritingArea back after the edge cases", q.SetWritingArea(0, 0, 100, 100, 40), 0);
    }

    // SetAttribute reads the count wanted once; each Recognize then asks for
    // the count the one before delivered, until SetAttribute is called again.
    static void theCountWantedIsReadBySetAttributeAlone(QHWR q) {
        char[] out = new char[64];
        int[] cands = {2};
        writeLetter(q);
        expect("SetAttribute two letters wanted", q.SetAttribute(0, new int[][] {{0, 0xC}}, 1, cands), 0);
        expect("Recognize two letters", q.Recognize(out), 0);
        expect("two letters delivered", cands[0], 2);
        cands[0] = 6;
        expect("Recognize after the count array was changed", q.Recognize(out), 0);
        expect("still two letters delivered", cands[0], 2);
        cands[0] = 6;
        expect("SetAttribute six letters wanted", q.SetAttribute(0, new int[][] {{0, 0xC}}, 1, cands), 0);
        expect("Recognize six letters", q.Recognize(out), 0);
        expect("six letters delivered", cands[0], 6);
        expect("the last of six letters ends the list", out[11] == 0 && out[12] == 0 && out[10] != 0 ? 1 : 0, 1);
        q.InkClear();
    }

    record CodeCase(String name, int code, boolean taken) {}

    // Character codes of the user-model calls are UTF-16 units.
    static void userModelCodesOutsideSixteenBitsAreRefused(QHWR q) {
        CodeCase[] cases = {
            new CodeCase("a code that wraps to 0x41", 0x10041, false),
            new CodeCase("a negative code", -1, false),
            new CodeCase("the largest int", Integer.MAX_VALUE, false),
            new CodeCase("the last UTF-16 unit", 0xFFFF, true),
            new CodeCase("code 0", 0, true),
        };
        int[] size = new int[1];
        for (CodeCase c : cases) {
            String of = " of " + c.name();
            expect("QHWRUnregisterUserModel" + of, q.QHWRUnregisterUserModel(c.code()), c.taken() ? 6 : 4);
            expect("QHWRRegisterUserModel" + of, q.QHWRRegisterUserModel(c.code()), c.taken() ? 0 : 4);
            expect("QHWRGetUserModelInkBuff" + of, q.QHWRGetUserModelInkBuff(2, c.code(), new char[1], new int[2]), c.taken() ? 0 : 4);
            expect("QHWRGetUserModelInkPointSize" + of, q.QHWRGetUserModelInkPointSize(c.code(), size), c.taken() ? 0 : 4);
        }
    }

    public static void main(String[] args) {
        QHWR q = new QHWR();
        char[] out = new char[10];
        int[] one = new int[1];

        // Before Create.
        expect("Recognize before Create", q.Recognize(out), 9);
        expect("CheckWordInDict before Create", q.CheckWordInDict(word("a")), 9);

        expect("Create", q.Create(), 0);
        expect("Create again", q.Create(), 0);
        expect("SetParam 8 opens the log", q.SetParam(8, new byte[] {3, 0, 0, 0}), 0);
        int[] x = new int[1], y = new int[1];

        // Ink up to the limit and one past it.
        expect("EndStroke on no ink", q.EndStroke(), 5);
        expect("AddPoint negative x", q.AddPoint(-1, 5), 4);
        expect("AddPoint negative y", q.AddPoint(5, -1), 4);
        int bad = 0;
        for (int i = 0; i < INK_LIMIT; i++) bad |= q.AddPoint(i % 300, i / 10);
        expect("AddPoint up to the ink limit", bad, 0);
        expect("AddPoint past the ink limit", q.AddPoint(1, 1), 4);
        expect("EndStroke into the last stroke slot", q.EndStroke(), 0);
        expect("EndStroke past the ink buffer", q.EndStroke(), 4);
        expect("GetInkCount", q.GetInkCount(one), 0);
        expect("ink count", one[0], INK_LIMIT + 1);
        expect("GetInkPoint 10", q.GetInkPoint(x, y, 10), 0);
        expect("point 10", x[0] * 1000L + y[0], 10 * 1000L + 1);
        expect("GetInkPoint stroke end", q.GetInkPoint(x, y, INK_LIMIT), 0);
        expect("stroke end reads -1, 0", x[0] * 1000L + y[0], -1000L);
        expect("GetInkPoint past the ink", q.GetInkPoint(x, y, INK_LIMIT + 1), 4);
        expect("failed GetInkPoint writes 0", x[0] | y[0], 0);
        expect("GetInkCount null", q.GetInkCount(null), 2);
        expect("GetInkCount empty array", q.GetInkCount(new int[0]), 6);
        expect("GetInkPoint null", q.GetInkPoint(null, y, 0), 2);
        expect("SetInkBuff is not supported", q.SetInkBuff(new short[4], 2), 1);
        expect("InkClear", q.InkClear(), 0);
        q.GetInkCount(one);
        expect("ink count after clear", one[0], 0);

        // Attributes.
        int[] cands = {5};
        expect("SetAttribute null modes", q.SetAttribute(0, null, 1, cands), 2);
        expect("SetAttribute null cands", q.SetAttribute(0, new int[][] {{0, 0xC}}, 1, null), 2);
        expect("SetAttribute modes shorter than nMode", q.SetAttribute(0, new int[][] {{0, 0xC}}, 2, cands), 6);
        expect("SetAttribute null mode entry", q.SetAttribute(0, new int[][] {null}, 1, cands), 2);
        expect("SetAttribute short mode entry", q.SetAttribute(0, new int[][] {{0}}, 1, cands), 6);
        expect("SetAttribute empty cands", q.SetAttribute(0, new int[][] {{0, 0xC}}, 1, new int[0]), 6);
        refusedAttributesChangeNothing(q);
        refusedRecognizeChangesNothing(q);
        theCountWantedIsReadBySetAttributeAlone(q);
        pointsOutsideSixteenBitsAreRefused(q);
        areaEdgesOutsideSixteenBitsAreRefused(q);
        userModelCodesOutsideSixteenBitsAreRefused(q);

        // A stroke read as Latin letters comes back as candidates; engines
        // that are not built yet answer "nothing recognised".
        if (args.length > 0) readKoreanLine(q, args[0]);
        if (args.length > 1) readChineseRow(q, args[1]);
        if (args.length > 2) refusedWritingAreaChangesNothing(q, args[2]);
        q.AddPoint(10, 10);
        q.AddPoint(20, 40);
        q.EndStroke();
        expect("SetAttribute Latin letters", q.SetAttribute(0, new int[][] {{0, 0xC}}, 1, cands), 0);
        Arrays.fill(out, 'x');
        expect("Recognize one letter", q.Recognize(out), 0);
        expect("a letter first", Character.isLetter(out[0]) ? 1 : 0, 1);
        expect("each candidate ends with a 0", out[1], 0);
        expect("SetAttribute Hangul syllables", q.SetAttribute(0, new int[][] {{101, 0x100}}, 1, cands), 0);
        Arrays.fill(out, 'x');
        expect("Recognize one character", q.Recognize(out), NOT_RECOGNIZED_TAVIK);
        expect("empty list written", out[0] | out[1], 0);
        expect("char 2 untouched", out[2], 'x');
        expect("Recognize into a 1-char array", q.Recognize(new char[1]), 6);
        expect("Recognize into null", q.Recognize(null), 2);
        cands[0] = 3;
        expect("SetAttribute sentence", q.SetAttribute(1, new int[][] {{101, 0x100}}, 1, cands), 0);
        expect("Recognize sentence", q.Recognize(out), NOT_RECOGNIZED_TAVIK);
        expect("sentence count", cands[0], 0);
        cands[0] = 50;
        expect("SetAttribute template engine", q.SetAttribute(0, new int[][] {{130, 0}, {104, 0}}, 2, cands), 0);
        expect("Recognize template", q.Recognize(out), 0);
        expect("template count clamps to thirty", cands[0], 30);
        // A written hanzi, kanji, hiragana and katakana, read by the template engine.
        int[][][][] written = {
            {{{104, 0}}, {{10, 44, 90, 42}, {50, 6, 50, 96}}},
            {{{114, 0}}, {{14, 32, 86, 30}, {50, 8, 50, 94}, {48, 34, 12, 80}, {52, 34, 90, 78}, {32, 70, 68, 69}}},
            {{{112, 0}, {113, 0}}, {{66, 8, 28, 50, 66, 92}}},
            {{{112, 0}, {113, 0}}, {{16, 32, 80, 30, 76, 72, 60, 92}, {44, 8, 40, 58, 16, 94}}},
        };
        char[] readAs = {'\u5341', '\u672C', '\u304F', '\u30AB'};
        for (int k = 0; k < written.length; k++) {
            q.InkClear();
            for (int[] stroke : written[k][1]) {
                for (int i = 0; i + 3 < stroke.length; i += 2) {
                    for (int t = 0; t < 8; t++) {
                        q.AddPoint(stroke[i] + (stroke[i + 2] - stroke[i]) * t / 8, stroke[i + 1] + (stroke[i + 3] - stroke[i + 1]) * t / 8);
                    }
                }
                q.AddPoint(stroke[stroke.length - 2], stroke[stroke.length - 1]);
                q.EndStroke();
            }
            cands[0] = 5;
            q.SetAttribute(0, written[k][0], written[k][0].length, cands);
            expect("Recognize written " + readAs[k], q.Recognize(out), 0);
            expect("read as " + readAs[k], out[0], readAs[k]);
        }
        expect("SetAttribute type 2", q.SetAttribute(2, new int[][] {{0, 4}}, 1, cands), 0);
        expect("Recognize type 2", q.Recognize(out), 6);
        expect("SetAttribute nMode 0", q.SetAttribute(0, new int[][] {{0, 0xC}}, 0, cands), 6);
        expect("Recognize after nMode 0", q.Recognize(out), 6);

        writeStrokes(q, HAN);
        cands[0] = 5;
        expect("SetAttribute Korean syllables", q.SetAttribute(0, new int[][] {{101, 0x100}}, 1, cands), 0);
        Arrays.fill(out, 'x');
        expect("Recognize a syllable", q.Recognize(out), 0);
        expect("the syllable han first", out[0], 0xD55C);
        expect("the syllable ends with a 0", out[1], 0);
        q.InkClear();

        // Writing area and parameters.
        expect("SetWritingArea", q.SetWritingArea(0, 0, 200, 200, 40), 0);
        expect("SetWritingArea size rate 0", q.SetWritingArea(0, 0, 200, 200, 0), 4);
        expect("SetWritingArea size rate 100", q.SetWritingArea(0, 0, 200, 200, 100), 4);
        q.SetAttribute(0, new int[][] {{0, 0xC}}, 1, cands);
        expect("SetParam null", q.SetParam(8, null), 2);
        expect("SetParam empty", q.SetParam(8, new byte[0]), 6);
        expect("SetParam callback", q.SetParam(9, new byte[8]), 6);
        expect("SetParam ring", q.SetParam(10, new byte[16]), 6);
        expect("SetParam 8 short", q.SetParam(8, new byte[] {3}), 6);
        expect("SetParam 7 short", q.SetParam(7, new byte[] {1}), 6);
        expect("SetParam 7", q.SetParam(7, new byte[] {1, 0}), 0);
        expect("SetParam 11 short", q.SetParam(11, new byte[4]), 6);
        expect("SetParam 11", q.SetParam(11, new byte[8]), 0);
        expect("SetParam 27", q.SetParam(27, new byte[] {5, 1, 0, 0}), 0);
        expect("SetParam unknown", q.SetParam(99, new byte[] {0}), 0);
        byte[] state = new byte[4];
        expect("GetParam 27", q.GetParam(27, state), 0);
        expect("GetParam 27 value", (state[0] & 0xFF) | (state[1] & 0xFF) << 8, 0x105);
        expect("GetParam 27 short", q.GetParam(27, new byte[2]), 6);
        expect("GetParam 7", q.GetParam(7, new byte[1]), 0);
        expect("GetParam null", q.GetParam(7, null), 2);

        // User character sets.
        expect("SetUserCharSet", q.SetUserCharSet(new char[] {'A', 0x20AC}, 2), 0);
        expect("SetUserCharSet 51 codes", q.SetUserCharSet(new char[51], 51), 4);
        expect("SetUserCharSet 0 codes", q.SetUserCharSet(new char[1], 0), 4);
        expect("SetUserCharSet count past the array", q.SetUserCharSet(new char[2], 3), 6);
        expect("SetUserCharSet null", q.SetUserCharSet(null, 1), 2);
        expect("FreeUserCharSet", q.FreeUserCharSet(), 0);
        expect("SetUserVowelCharSet", q.SetUserVowelCharSet(new char[] {0x314F}, 1), 0);
        expect("SetUserVowelCharSet count past the array", q.SetUserVowelCharSet(new char[1], 2), 6);
        expect("SetUserVowelCharSet null", q.SetUserVowelCharSet(null, 1), 2);
        expect("FreeUserVowelCharSet", q.FreeUserVowelCharSet(), 0);

        // Dictionaries and language models.
        expect("LoadDict null", q.LoadDict(null, null), 2);
        expect("LoadDict QDF", q.LoadDict("QDWR".getBytes(), new byte[] {1}), 0);
        expect("word not in the dictionary", q.CheckWordInDict(word("ab")), NOT_RECOGNIZED_TAVIK);
        expect("CheckWordInDict unterminated", q.CheckWordInDict(new char[] {'a', 'b'}), 6);
        expect("CheckWordInDict null", q.CheckWordInDict(null), 2);
        expect("LoadDict not a dictionary", q.LoadDict(new byte[] {1, 2}, null), 0);
        expect("no word in a non-dictionary", q.CheckWordInDict(word("ab")), NOT_RECOGNIZED_TAVIK);
        expect("LoadLangModel", q.LoadLangModel(langModel(3, "QHWR", 40)), 0);
        expect("LoadLangModel same slot", q.LoadLangModel(langModel(3, "QHWR", 30)), 0);
        expect("LoadLangModel bad magic", q.LoadLangModel(langModel(3, "QHWX", 40)), 8);
        expect("LoadLangModel short header", q.LoadLangModel(langModel(3, "QHWR", 25)), 8);
        expect("LoadLangModel slot 30", q.LoadLangModel(langModel(30, "QHWR", 40)), 4);
        expect("LoadLangModel null", q.LoadLangModel(null), 2);
        expect("AddWordToUserDict", q.AddWordToUserDict(word("ab")), 0);
        expect("AddWordToUserDict unterminated", q.AddWordToUserDict(new char[] {'a', 'b'}), 6);
        expect("AddWordToUserDict null", q.AddWordToUserDict(null), 2);
        expect("SaveUserDict asks the size", q.SaveUserDict(null, one), 0);
        expect("user dictionary size", one[0], 0);

        // Revision and the calls that keep no data.
        char[] rev = new char[50];
        expect("GetRevision", q.GetRevision(rev), 0);
        expect("revision text", new String(rev).equals("QHWR ver3.31.2495" + "\0".repeat(33)) ? 1 : 0, 1);
        expect("GetRevision short", q.GetRevision(new char[49]), 6);
        expect("GetRevision null", q.GetRevision(null), 2);
        one[0] = 7;
        expect("SaveUADB asks the size", q.SaveUADB(null, one), 0);
        expect("UADB size", one[0], 0);
        expect("SaveUADB wrong length", q.SaveUADB(new byte[4], one), 6);
        expect("SaveUADB null size", q.SaveUADB(null, null), 2);
        expect("LoadUADB", q.LoadUADB(new byte[] {1, 2}), 1);
        expect("LoadUADB null", q.LoadUADB(null), 2);
        expect("ClearUAInfo", q.ClearUAInfo(), 0);
        expect("ConfirmCand", q.ConfirmCand(0), 1);
        expect("QHWRClearUserModel", q.QHWRClearUserModel(), 0);
        expect("QHWRStoreUserModel", q.QHWRStoreUserModel(null, one), 0);
        expect("QHWRLoadUserModel", q.QHWRLoadUserModel(new byte[4], 4), 0);
        expect("QHWRLoadUserModel size past the array", q.QHWRLoadUserModel(new byte[4], 5), 6);
        expect("QHWRUnregisterUserModel", q.QHWRUnregisterUserModel(0x41), 6);
        expect("QHWRRegisterUserModel", q.QHWRRegisterUserModel(0x41), 0);
        expect("QHWRGetUserModelInkBuff", q.QHWRGetUserModelInkBuff(4, 0x41, new char[1], new int[4]), 0);
        expect("QHWRGetUserModelInkBuff short points", q.QHWRGetUserModelInkBuff(5, 0x41, new char[1], new int[4]), 6);
        expect("QHWRGetUserModelInkBuff negative n", q.QHWRGetUserModelInkBuff(-1, 0x41, new char[1], new int[4]), 4);
        expect("QHWRGetUserModelInkBuff null code", q.QHWRGetUserModelInkBuff(1, 0x41, null, new int[4]), 2);
        expect("QHWRGetUserModelInkPointSize", q.QHWRGetUserModelInkPointSize(0x41, one), 0);
        expect("QHWRGetUserModelSize", q.QHWRGetUserModelSize(one), 0);
        expect("QHWRGetUserModelSize null", q.QHWRGetUserModelSize(null), 2);

        // After Close the engine is gone.
        expect("Close", q.Close(), 0);
        expect("Recognize after Close", q.Recognize(out), 9);
        expect("AddPoint after Close", q.AddPoint(1, 1), 3);
        expect("EndStroke after Close", q.EndStroke(), 5);
        expect("InkClear after Close", q.InkClear(), 2);
        expect("GetInkPoint after Close", q.GetInkPoint(x, y, 0), 4);
        expect("CheckWordInDict after Close", q.CheckWordInDict(word("ab")), 9);
        expect("Create after Close", q.Create(), 0);
        expect("Close again", q.Close(), 0);

        finish("QHWRTest");
    }
}
