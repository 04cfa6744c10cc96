import com.tql.vcx.Native;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.function.IntSupplier;

/**
 * Drives libKRDjni through the VM as the application does.
 * Arguments: the classifier data file, the drawn sample card (binary PPM, 1600 x 1200),
 * the probe jar without the application class, the probe jar with a class that
 * declares no natives, the probe jar with a class that lacks the last native.
 */
public final class KrdBridgeTest {
    private static final int FRAME_WIDTH = 320;
    private static final int FRAME_HEIGHT = 240;
    private static final int COLOR_BUFFER_BYTES = 5_760_000;

    private static int failures;

    private static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.out.println("FAIL: " + what);
        }
    }

    private static void expect(long got, long want, String what) {
        check(got == want, what + ": got " + got + ", want " + want);
    }

    public static void main(String[] args) throws Exception {
        if (args[0].equals("--recognize-without-engine")) {
            Native.KRD_Recognize(new byte[640 * 480], new byte[640 * 480 * 3], 640, 480, null);
            return;
        }
        if (args[0].equals("--work-buffer-refused")) {
            recognizeWithoutRoomForTheWorkBuffer(Files.readAllBytes(Path.of(args[1])));
            System.out.println(failures == 0 ? "work buffer refused: ok" : "work buffer refused: failed");
            return;
        }
        if (args[0].equals("--refused-calls")) {
            for (Refusal r : REFUSALS)
                expect(r.call().getAsInt(), r.answer(), r.name());
            System.out.println(failures == 0 ? "refused calls: ok" : "refused calls: failed");
            return;
        }
        if (args[0].equals("--colour-block-refused")) {
            recognizeWithoutRoomForTheColourBlock(Files.readAllBytes(Path.of(args[1])));
            System.out.println(failures == 0 ? "colour block refused: ok" : "colour block refused: failed");
            return;
        }
        byte[] data = Files.readAllBytes(Path.of(args[0]));
        gettersStartEmpty();
        badArgumentsAreRefused();
        lineIndexOutsideTheResultGivesEmptyValues();
        dataAndEngineLifecycle(data);
        previewFrameEdges();
        picturesComeBackFlipped();
        failedRecognitionIsLogged();
        refusedCallsLogTheirCause();
        refusedWorkBufferKeepsTheEngine(args[0]);
        bridgeRefusesToLoadWithoutItsClass(args[2], args[3], args[4]);
        cardRecognition(data, args[1]);
        failedLoadKeepsTheEngine(data, args[1]);
        threadsTakeTurns(data, args[1]);
        if (failures > 0) {
            System.out.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("libKRDjni: all checks passed");
    }

    private static void gettersStartEmpty() {
        expect(Native.KRD_get_lineNum(), 0, "lineNum before any card");
        expect(Native.KRD_get_itemType(0), 0, "itemType before any card");
        check(Native.KRD_get_itemText2(0).isEmpty(), "itemText2 before any card is empty");
        expect(Native.KRD_get_imageRoiWidth(), 0, "imageRoiWidth before any card");
        expect(Native.KRD_get_imageRoiHeight(), 0, "imageRoiHeight before any card");
        expect(Native.KRD_get_roiX() | Native.KRD_get_roiY() | Native.KRD_get_roiEndX() | Native.KRD_get_roiEndY(),
               0, "corners before any card");
        expect(Native.KRD_get_flgROI(), 0, "flgROI before any card");
        expect(Native.KRD_get_ColorImageData().length, 0, "card image before any card");
        check(Arrays.equals(Native.KRD_get_itemPos(0), new int[4]), "itemPos before any card is zero");
    }

    private record RecognizeCase(String name, byte[] gray, byte[] color, int width, int height) {}

    private static void badArgumentsAreRefused() {
        final int w = 640;
        final int h = 480;
        RecognizeCase[] cases = {
            new RecognizeCase("a null gray picture", null, new byte[w * h * 3], w, h),
            new RecognizeCase("a null colour picture", new byte[w * h], null, w, h),
            new RecognizeCase("a gray picture one byte short", new byte[w * h - 1], new byte[w * h * 3], w, h),
            new RecognizeCase("a colour picture one byte short", new byte[w * h], new byte[w * h * 3 - 1], w, h),
            new RecognizeCase("a colour picture beyond the colour buffer",
                              new byte[1601 * 1200], new byte[1601 * 1200 * 3], 1601, 1200),
            new RecognizeCase("a size whose pixel count wraps to 0 in 32 bits", new byte[16], new byte[16], 65536, 65536),
            new RecognizeCase("a negative width", new byte[w * h], new byte[w * h * 3], -w, h),
            new RecognizeCase("a negative width and height", new byte[w * h], new byte[w * h * 3], -w, -h),
            new RecognizeCase("a zero height", new byte[w * h], new byte[w * h * 3], w, 0),
        };
        for (RecognizeCase c : cases) {
            fillPattern(c.gray());
            fillPattern(c.color());
            byte[] gray = c.gray() == null ? null : c.gray().clone();
            byte[] color = c.color() == null ? null : c.color().clone();
            expect(Native.KRD_Recognize(c.gray(), c.color(), c.width(), c.height(), null), -1,
                   "recognising " + c.name());
            check(Arrays.equals(gray, c.gray()) && Arrays.equals(color, c.color()),
                  "a refused call leaves the pictures alone: " + c.name());
        }

        byte[] data = new byte[100];
        int[][] badSizes = {{0}, {-1}, {101}, {Integer.MIN_VALUE}, {Integer.MAX_VALUE}};
        for (int[] size : badSizes)
            expect(Native.KRD_LoadTemplateData(data, size[0]), -1, "loading data of size " + size[0] + " from 100 bytes");
        if (!Files.exists(Path.of("/system/etc/ClassifierCard.dat")))
            expect(Native.KRD_LoadTemplateData(null, 0), -1, "loading the missing data file");

        expect(Native.KRD_DetectEdge(null), 0, "edge check of a null frame");
        expect(Native.KRD_DetectEdge(new byte[FRAME_WIDTH * FRAME_HEIGHT - 1]), 0, "edge check of a short frame");
    }

    private static void lineIndexOutsideTheResultGivesEmptyValues() {
        int[] indexes = {-1, 32, Integer.MIN_VALUE, Integer.MAX_VALUE};
        for (int i : indexes) {
            expect(Native.KRD_get_itemType(i), 0, "itemType of line " + i);
            check(Native.KRD_get_itemText2(i).isEmpty(), "itemText2 of line " + i + " is empty");
            expect(Native.KRD_get_itemPos(i).length, 0, "itemPos of line " + i);
        }
    }

    private static void dataAndEngineLifecycle(byte[] data) {
        expect(Native.KRD_CloseEngine(), 0, "closing with nothing open");
        expect(Native.KRD_CloseEngine(), 0, "closing twice");
        expect(Native.KRD_InitEngine(), -5, "initialising without data");

        byte[] shortData = Arrays.copyOf(data, data.length - 1);
        expect(Native.KRD_LoadTemplateData(shortData, shortData.length), 0, "loading data one byte short");
        expect(Native.KRD_InitEngine(), -5, "initialising on data of the wrong size");
        expect(Native.KRD_InitEngine(), -5, "initialising again after the data was given up");

        byte[] padded = Arrays.copyOf(data, data.length + 64);
        Arrays.fill(padded, data.length, padded.length, (byte) 0x5a);
        expect(Native.KRD_LoadTemplateData(padded, data.length), 0, "loading the first size bytes of a longer array");
        expect(Native.KRD_InitEngine(), 0, "initialising on them");
        expect(Native.KRD_InitEngine(), 0, "initialising again on the same data");
        expect(Native.KRD_LoadTemplateData(data, data.length), 0, "loading while the engine is open");
        expect(Native.KRD_InitEngine(), 0, "initialising on the new data");
        expect(Native.KRD_CloseEngine(), 0, "closing the engine");
        expect(Native.KRD_CloseEngine(), 0, "closing it again");
    }

    /** A bright card on a dark background; the card covers [left, right) x [top, bottom). */
    private static byte[] frameWithCard(int left, int right, int top, int bottom) {
        return frameWithCard(left, right, top, bottom, 200, 40);
    }

    private static byte[] frameWithCard(int left, int right, int top, int bottom, int card, int table) {
        byte[] frame = new byte[FRAME_WIDTH * FRAME_HEIGHT];
        for (int y = 0; y < FRAME_HEIGHT; y++)
            for (int x = 0; x < FRAME_WIDTH; x++)
                frame[y * FRAME_WIDTH + x] = (byte) (x >= left && x < right && y >= top && y < bottom ? card : table);
        return frame;
    }

    /** Short dark dashes down the left strip: many edge pixels, no long piece. */
    private static byte[] frameWithDashes() {
        byte[] frame = frameWithCard(0, FRAME_WIDTH, 0, FRAME_HEIGHT);
        for (int y0 = 4; y0 + 10 <= FRAME_HEIGHT; y0 += 20)
            for (int y = y0; y < y0 + 10; y++)
                for (int x = 10; x < 16; x++)
                    frame[y * FRAME_WIDTH + x] = 40;
        return frame;
    }

    private record FrameCase(String name, byte[] frame, int mask) {}

    private static void previewFrameEdges() {
        final int w = FRAME_WIDTH;
        final int h = FRAME_HEIGHT;
        // java.md's strips, lengths, steps and examples.
        FrameCase[] cases = {
            new FrameCase("a blank frame", frameWithCard(0, 0, 0, 0), 0),
            new FrameCase("a frame filled by the card", frameWithCard(0, w, 0, h), 0),
            new FrameCase("left and right edges", frameWithCard(14, 306, 0, h), 5),
            new FrameCase("the top edge", frameWithCard(0, w, 34, h), 2),
            new FrameCase("the bottom edge", frameWithCard(0, w, 0, 206), 8),
            new FrameCase("left, top and right edges", frameWithCard(14, 306, 34, h), 15),
            new FrameCase("java.md's guide: all four edges", frameWithCard(14, 306, 34, 206), 15),
            new FrameCase("the guide's card 16 levels above the table", frameWithCard(14, 306, 34, 206, 56, 40), 15),
            new FrameCase("the guide's card 15 levels above the table", frameWithCard(14, 306, 34, 206, 55, 40), 0),
            new FrameCase("a card 30 pixels inside the frame", frameWithCard(30, 290, 30, 210), 10),
            new FrameCase("a card 5 pixels inside the frame", frameWithCard(5, 315, 5, 235), 5),
            new FrameCase("a card 20 pixels inside the frame", frameWithCard(20, 300, 20, 220), 5),
            new FrameCase("the card's first column at 1", frameWithCard(1, w, 0, h), 1),
            new FrameCase("its first column at 27", frameWithCard(27, w, 0, h), 1),
            new FrameCase("its first column at 28", frameWithCard(28, w, 0, h), 0),
            new FrameCase("its first row at 23", frameWithCard(0, w, 23, h), 0),
            new FrameCase("its first row at 24", frameWithCard(0, w, 24, h), 2),
            new FrameCase("its first row at 45", frameWithCard(0, w, 45, h), 2),
            new FrameCase("its first row at 46", frameWithCard(0, w, 46, h), 0),
            new FrameCase("its last column at 291", frameWithCard(0, 292, 0, h), 0),
            new FrameCase("its last column at 292", frameWithCard(0, 293, 0, h), 4),
            new FrameCase("its last column at 318", frameWithCard(0, 319, 0, h), 4),
            new FrameCase("its last row at 193", frameWithCard(0, w, 0, 194), 0),
            new FrameCase("its last row at 194", frameWithCard(0, w, 0, 195), 8),
            new FrameCase("its last row at 215", frameWithCard(0, w, 0, 216), 8),
            new FrameCase("its last row at 216", frameWithCard(0, w, 0, 217), 0),
            new FrameCase("a left edge 80 rows long", frameWithCard(14, 160, 80, 160), 1),
            new FrameCase("a left edge 79 rows long", frameWithCard(14, 160, 80, 159), 0),
            new FrameCase("a top edge 106 columns long", frameWithCard(100, 206, 34, 120), 2),
            new FrameCase("a top edge 105 columns long", frameWithCard(100, 205, 34, 120), 0),
            new FrameCase("a left edge without corners, a step of 23", frameWithCard(14, w, 0, h, 123, 100), 1),
            new FrameCase("a left edge without corners, a step of 22", frameWithCard(14, w, 0, h, 122, 100), 0),
            new FrameCase("a dark card on a bright table", frameWithCard(14, 306, 34, 206, 40, 200), 15),
            new FrameCase("only short pieces of edge", frameWithDashes(), 0),
        };
        for (FrameCase c : cases) {
            byte[] before = c.frame().clone();
            expect(Native.KRD_DetectEdge(c.frame()), c.mask(), "edge mask of " + c.name());
            check(Arrays.equals(before, c.frame()), "the edge check leaves the frame alone: " + c.name());
        }
        byte[] longer = Arrays.copyOf(frameWithCard(14, 306, 0, FRAME_HEIGHT), FRAME_WIDTH * FRAME_HEIGHT + 100);
        expect(Native.KRD_DetectEdge(longer), 5, "edge mask of a longer array reads its first frame");
    }

    private static void fillPattern(byte[] picture) {
        if (picture == null)
            return;
        for (int i = 0; i < picture.length; i++)
            picture[i] = (byte) (i * 7 + i / 97);
    }

    private static byte[] flipped(byte[] picture, int bytesPerRow, int rows) {
        byte[] out = picture.clone();
        for (int r = 0; r < rows; r++)
            System.arraycopy(picture, (rows - 1 - r) * bytesPerRow, out, r * bytesPerRow, bytesPerRow);
        return out;
    }

    private record FlipCase(String name, int width, int height, boolean grayFlipped) {}

    private static void picturesComeBackFlipped() {
        FlipCase[] cases = {
            new FlipCase("a 640 x 480 picture", 640, 480, true),
            new FlipCase("a picture with an odd number of rows", 640, 481, true),
            new FlipCase("a picture below the preview size", 300, 200, false),
        };
        for (FlipCase c : cases) {
            byte[] gray = new byte[c.width() * c.height()];
            byte[] color = new byte[c.width() * c.height() * 3];
            fillPattern(gray);
            fillPattern(color);
            byte[] wantGray = c.grayFlipped() ? flipped(gray, c.width(), c.height()) : gray.clone();
            byte[] wantColor = flipped(color, c.width() * 3, c.height());
            expect(Native.KRD_Recognize(gray, color, c.width(), c.height(), new int[4]), -1, "recognising " + c.name());
            check(Arrays.equals(gray, wantGray), "gray rows of " + c.name() + (c.grayFlipped() ? " reversed" : " untouched"));
            check(Arrays.equals(color, wantColor), "colour rows of " + c.name() + " reversed");
        }
    }

    /**
     * Runs a class in a VM of its own and gives back what it wrote and logged. That output is passed on too,
     * so that the test's runner judges it as its own (a sanitizer's report, a JNI check's warning); only the
     * sanitizer's notice of an allocation it refused, which one probe asks for, is left out.
     */
    private static String runProbe(String classPath, String mainClass, List<String> args, Map<String, String> env)
            throws IOException, InterruptedException {
        List<String> command = new ArrayList<>(List.of(
            Path.of(System.getProperty("java.home"), "bin", "java").toString(), "-Xcheck:jni",
            "-Djava.library.path=" + System.getProperty("java.library.path"), "-cp", classPath, mainClass));
        command.addAll(args);
        ProcessBuilder builder = new ProcessBuilder(command).redirectErrorStream(true);
        builder.environment().putAll(env);
        Process process = builder.start();
        String output = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        int status = process.waitFor();
        List<String> lines =
            output.lines().filter(line -> !line.contains("WARNING: AddressSanitizer failed to allocate")).toList();
        System.out.println("--- " + mainClass + " " + String.join(" ", args) + " (exit " + status + "):");
        lines.forEach(System.out::println);
        check(status == 0, mainClass + " exits 0, not " + status);
        check(lines.stream().noneMatch(
                  line -> line.startsWith("WARNING") || line.startsWith("Warning") || line.contains("FATAL ERROR")),
              "no JNI misuse in " + mainClass);
        return output;
    }

    private static boolean logged(String output, String message) {
        return output.lines().anyMatch(line -> line.contains("libKRDjni") && line.endsWith(message));
    }

    /** A log entry of the tag ("libKRDjni", the engine's "libKRD") that holds every part. */
    private static boolean loggedBy(String output, String tag, String... parts) {
        return output.lines().anyMatch(
            line -> line.startsWith(tag + " E ") && Arrays.stream(parts).allMatch(line::contains));
    }

    /** A call the class refuses, its answer, and the entry that names its cause. */
    private record Refusal(String name, IntSupplier call, int answer, String tag, String message) {}

    private static final byte[] HUNDRED_BYTES = new byte[100];

    private static final Refusal[] REFUSALS = {
        new Refusal("data of size 0", () -> Native.KRD_LoadTemplateData(HUNDRED_BYTES, 0), -1, "libKRDjni",
                    "KRD_LoadTemplateData: size 0, where it must be 1 or more"),
        new Refusal("data of size -1", () -> Native.KRD_LoadTemplateData(HUNDRED_BYTES, -1), -1, "libKRDjni",
                    "KRD_LoadTemplateData: size -1, where it must be 1 or more"),
        new Refusal("data of a size past the array", () -> Native.KRD_LoadTemplateData(HUNDRED_BYTES, 101), -1,
                    "libKRDjni", "KRD_LoadTemplateData: the data holds 100 bytes, fewer than 101"),
        new Refusal("an engine on data of the wrong size",
                    () -> Native.KRD_LoadTemplateData(HUNDRED_BYTES, 100) * 10 + Native.KRD_InitEngine(), -5, "libKRD",
                    "ERROR! classifier data of 100 bytes, not 1702872"),
        new Refusal("a null gray picture", () -> Native.KRD_Recognize(null, new byte[640 * 480 * 3], 640, 480, null),
                    -1, "libKRDjni", "KRD_Recognize: the gray picture is null"),
        new Refusal("a short gray picture",
                    () -> Native.KRD_Recognize(new byte[640 * 480 - 1], new byte[640 * 480 * 3], 640, 480, null), -1,
                    "libKRDjni", "KRD_Recognize: the gray picture holds 307199 bytes, fewer than 307200"),
        new Refusal("a null colour picture", () -> Native.KRD_Recognize(new byte[640 * 480], null, 640, 480, null),
                    -1, "libKRDjni", "KRD_Recognize: the colour picture is null"),
        new Refusal("a short colour picture",
                    () -> Native.KRD_Recognize(new byte[640 * 480], new byte[640 * 480 * 3 - 1], 640, 480, null), -1,
                    "libKRDjni", "KRD_Recognize: the colour picture holds 921599 bytes, fewer than 921600"),
        new Refusal("width 0", () -> Native.KRD_Recognize(new byte[16], new byte[48], 0, 480, null), -1, "libKRDjni",
                    "KRD_Recognize: a picture of 0 x 480, where both must be 1 or more"),
        new Refusal("a colour picture past the colour buffer",
                    () -> Native.KRD_Recognize(new byte[1601 * 1200], new byte[1601 * 1200 * 3], 1601, 1200, null), -1,
                    "libKRDjni",
                    "KRD_Recognize: a colour picture of 1601 x 1200 x 3 = 5763600 bytes, past the 5760000 of the colour buffer"),
        new Refusal("a picture the engine does not read",
                    () -> Native.KRD_Recognize(new byte[640 * 480], new byte[640 * 480 * 3], 640, 480, null), -1, "libKRD",
                    "ERROR! a picture of 640 x 480, where the engine reads 1600 x 1200 only"),
        new Refusal("a picture without an engine",
                    () -> Native.KRD_Recognize(new byte[1600 * 1200], new byte[1600 * 1200 * 3], 1600, 1200, null), -1,
                    "libKRD", "ERROR! pInput->pPara is NULL pointer"),
    };

    /** Each call the class refuses logs its cause, naming the value it refused. */
    private static void refusedCallsLogTheirCause() throws Exception {
        String output = runProbe(System.getProperty("java.class.path"), "KrdBridgeTest", List.of("--refused-calls"),
                                 Map.of());
        check(output.contains("refused calls: ok"), "the refused calls answer as documented:\n" + output);
        for (Refusal r : REFUSALS)
            check(loggedBy(output, r.tag(), r.message()), r.name() + " is logged (" + r.tag() + "): " + r.message());
    }

    private static void failedRecognitionIsLogged() throws Exception {
        String output = runProbe(System.getProperty("java.class.path"), "KrdBridgeTest",
                                 List.of("--recognize-without-engine"), Map.of());
        check(logged(output, "--------3--------ROIresult< 0--------ROIresult= -1"), "the engine's result is logged:\n" + output);
        check(logged(output, "failed to recognize the input card"), "the failure is logged:\n" + output);
        String[] specific = {"Mistake memory alignment", "This is not a recognizable image",
                             "Image too dark, possibly because of weak light during image capture process"};
        for (String message : specific)
            check(!logged(output, message), "no specific message for -1: " + message);
    }

    private static void recognizeWithoutRoomForTheWorkBuffer(byte[] data) {
        refusedRecognitionLeavesThePictures(data, "the work buffer");
        byte[] tooLarge = new byte[3 << 20];
        expect(Native.KRD_LoadTemplateData(tooLarge, tooLarge.length), -2, "loading data with no room for its copy");
        expect(Native.KRD_InitEngine(), 0, "initialising again on the data still loaded");
        expect(Native.KRD_CloseEngine(), 0, "closing the engine");
    }

    /** Room for the 2.4 MB work buffer, not for the 5.76 MB colour block: the call fails before it writes. */
    private static void recognizeWithoutRoomForTheColourBlock(byte[] data) {
        refusedRecognitionLeavesThePictures(data, "the colour block");
        expect(Native.KRD_InitEngine(), 0, "initialising again on the data still loaded");
        expect(Native.KRD_CloseEngine(), 0, "closing the engine");
    }

    /** On an open engine, a recognition without room for {@code block} fails and leaves both pictures alone. */
    private static void refusedRecognitionLeavesThePictures(byte[] data, String block) {
        expect(Native.KRD_LoadTemplateData(data, data.length), 0, "loading the data");
        expect(Native.KRD_InitEngine(), 0, "initialising the engine");
        byte[] gray = new byte[1600 * 1200];
        byte[] color = new byte[1600 * 1200 * 3];
        fillPattern(gray);
        fillPattern(color);
        byte[] grayBefore = gray.clone();
        byte[] colorBefore = color.clone();
        expect(Native.KRD_Recognize(gray, color, 1600, 1200, null), -1, "recognising without room for " + block);
        check(Arrays.equals(gray, grayBefore) && Arrays.equals(color, colorBefore), "the pictures are left alone");
    }

    /** The sanitizer's allocation limit lets the 2.4 MB work buffer fail while smaller blocks succeed. */
    private static void refusedWorkBufferKeepsTheEngine(String dataPath) throws Exception {
        if (!System.getenv().getOrDefault("LD_PRELOAD", "").contains("libasan")) {
            System.out.println("not run without the sanitizer: a refused work buffer");
            return;
        }
        String options = System.getenv().getOrDefault("ASAN_OPTIONS", "") + ":allocator_may_return_null=1:max_allocation_size_mb=2";
        String output = runProbe(System.getProperty("java.class.path"), "KrdBridgeTest",
                                 List.of("--work-buffer-refused", dataPath), Map.of("ASAN_OPTIONS", options));
        check(output.contains("work buffer refused: ok"), "a refused work buffer fails the call and keeps the engine:\n" + output);
        check(logged(output, "no enough memory!!"), "the refused work buffer is logged:\n" + output);

        options = System.getenv().getOrDefault("ASAN_OPTIONS", "") + ":allocator_may_return_null=1:max_allocation_size_mb=4";
        output = runProbe(System.getProperty("java.class.path"), "KrdBridgeTest",
                          List.of("--colour-block-refused", dataPath), Map.of("ASAN_OPTIONS", options));
        check(output.contains("colour block refused: ok"), "a refused colour block fails the call and keeps the engine:\n" + output);
        check(logged(output, "no enough memory!!"), "the refused colour block is logged:\n" + output);
    }

    /** A class of another package loads the library; the error it gets names the class the bridge needs. */
    private static void bridgeRefusesToLoadWithoutItsClass(String withoutClass, String withEmptyClass,
                                                           String withoutLastNative) throws Exception {
        String output = runProbe(withoutClass, "probe.LoadProbe", List.of(), Map.of());
        check(output.contains("library refused: libKRDjni: the class that loads it must see com.tql.vcx.Native,"
                              + " where it registers its natives\ncause: java.lang.NoClassDefFoundError: com/tql/vcx/Native"),
              "loading without the application class fails with an error that names it:\n" + output);
        check(logged(output, "Native registration unable to find class 'com/tql/vcx/Native'")
              && logged(output, "registerNatives  False") && logged(output, "ERROR: registerNatives failed"),
              "the missing class is logged:\n" + output);
        check(loggedBy(output, "libKRDjni", "libKRDjni: the class that loads it must see com.tql.vcx.Native, where it"
                       + " registers its natives: java.lang.NoClassDefFoundError: com/tql/vcx/Native"),
              "the log gives the error's reason and cause:\n" + output);

        String[][] lacking = {{withEmptyClass, "KRD_Recognize"}, {withoutLastNative, "KRD_get_itemPos"}};
        for (String[] c : lacking) {
            output = runProbe(c[0], "probe.LoadProbe", List.of(), Map.of());
            String reason = "libKRDjni: com.tql.vcx.Native lacks one of its natives or declares it with another signature";
            check(output.contains("library refused: " + reason + "\ncause: java.lang.NoSuchMethodError: ")
                  && output.contains(c[1]),
                  "loading with a class that lacks " + c[1] + " fails with an error that names it:\n" + output);
            check(logged(output, "RegisterNatives failed for 'com/tql/vcx/Native'")
                  && logged(output, "ERROR: registerNatives failed"), "the refused registration is logged:\n" + output);
            check(loggedBy(output, "libKRDjni", reason + ": java.lang.NoSuchMethodError: ", c[1]),
                  "the log names the native " + c[1] + " as the error does:\n" + output);
            // The library stays mapped: the natives bound before the refused one must not answer.
            check(!output.contains(" answers "), "no native of a refused class answers:\n" + output);
        }
        check(output.contains("native KRD_get_lineNum: java.lang.UnsatisfiedLinkError"),
              "a native of the refused class is not bound:\n" + output);
    }

    /** The drawn sample card (binary PPM): its gray picture and its colour picture. */
    private static byte[][] readCard(String path) throws IOException {
        byte[] file = Files.readAllBytes(Path.of(path));
        int[] header = new int[3];
        int pos = 2;  // past "P6"
        for (int i = 0; i < 3; i++) {
            while (Character.isWhitespace(file[pos]))
                pos++;
            while (!Character.isWhitespace(file[pos]))
                header[i] = header[i] * 10 + (file[pos++] - '0');
        }
        pos++;
        int pixels = header[0] * header[1];
        byte[] color = Arrays.copyOfRange(file, pos, pos + pixels * 3);
        byte[] gray = new byte[pixels];
        for (int i = 0; i < pixels; i++) {
            int r = color[3 * i] & 0xff;
            int g = color[3 * i + 1] & 0xff;
            int b = color[3 * i + 2] & 0xff;
            gray[i] = (byte) ((299 * r + 587 * g + 114 * b + 500) / 1000);
        }
        return new byte[][] {gray, color};
    }

    private record FieldCase(String name, int type, String text) {}

    /** The sample card's fields that the engine must read. */
    private static final FieldCase[] SAMPLE_FIELDS = {
        new FieldCase("the name", 0, "Jonathan Whitfield"),
        new FieldCase("the telephone number", 3, "+85223456789"),
        new FieldCase("the e-mail address", 7, "jonathan.whitfield@halcyon.example.com"),
    };

    /**
     * krd-cli's result for the sample card, as card-results.md works it through: corners 0 and 2, the crop's size,
     * then each line's type, text and box. Gray made as java.md says gives it exactly.
     */
    private static final List<String> WORKED_EXAMPLE = List.of(
        "corners (158, 191) to (1441, 1010), flgROI 1, crop 1305 x 787",
        "0 Jonathan Whitfield [93, 97, 588, 62]",
        "1 Jonathan [93, 97, 588, 62]",
        "2 Whitfield [93, 97, 588, 62]",
        "6 +85291234567 [100, 579, 419, 28]",
        "3 +85223456789 [97, 479, 362, 28]",
        "5 +85223456780 [100, 530, 370, 27]",
        "7 jonathan.whitfield@halcyon.example.com [99, 638, 840, 36]",
        "8 www.halcyon.example.com [99, 691, 566, 33]",
        "9 Senior Engineer, Optical Systems [98, 177, 595, 36]",
        "10 \u6d77\u8fb0\u4eea\u5668\u6709\u9650\u516c\u53f8 [99, 269, 346, 42]",
        "10 Halcyon Instruments Ltd. [100, 333, 521, 42]",
        "11 28 Harbour Road , Wan Chai , Hong Kong [98, 398, 687, 35]");

    /** The card as the getters give it, in WORKED_EXAMPLE's form. */
    private static List<String> resultNow() {
        List<String> result = new ArrayList<>(List.of(
            "corners (" + Native.KRD_get_roiX() + ", " + Native.KRD_get_roiY() + ") to (" + Native.KRD_get_roiEndX() + ", "
            + Native.KRD_get_roiEndY() + "), flgROI " + Native.KRD_get_flgROI() + ", crop " + Native.KRD_get_imageRoiWidth()
            + " x " + Native.KRD_get_imageRoiHeight()));
        for (int i = 0; i < Native.KRD_get_lineNum(); i++)
            result.add(Native.KRD_get_itemType(i) + " " + Native.KRD_get_itemText2(i) + " "
                       + Arrays.toString(Native.KRD_get_itemPos(i)));
        return result;
    }

    /** The colour picture with its first and third byte of every pixel swapped: RGB to BGR and back. */
    private static byte[] redBlueSwapped(byte[] color) {
        byte[] out = color.clone();
        for (int i = 0; i + 2 < out.length; i += 3) {
            out[i] = color[i + 2];
            out[i + 2] = color[i];
        }
        return out;
    }

    private static void cardRecognition(byte[] data, String cardPath) throws IOException {
        expect(Native.KRD_LoadTemplateData(data, data.length), 0, "loading the data");
        expect(Native.KRD_InitEngine(), 0, "initialising the engine");
        byte[][] card = readCard(cardPath);

        // The colour's byte order changes the crop's alone: BGR in, BGR out, the same reading.
        expect(Native.KRD_Recognize(card[0].clone(), redBlueSwapped(card[1]), 1600, 1200, null), 1,
               "recognising the sample card in BGR");
        List<String> fromBgr = resultNow();
        byte[] bgrCrop = Native.KRD_get_ColorImageData();

        expect(Native.KRD_Recognize(card[0], card[1], 1600, 1200, null), 1, "recognising the sample card");
        check(resultNow().equals(WORKED_EXAMPLE), "the card reads as card-results.md's worked example:\n"
              + String.join("\n", resultNow()));
        check(fromBgr.equals(WORKED_EXAMPLE), "in BGR the card reads the same:\n" + String.join("\n", fromBgr));
        check(Arrays.equals(redBlueSwapped(bgrCrop), Native.KRD_get_ColorImageData()),
              "the crop keeps the colour's byte order");

        int roiWidth = Native.KRD_get_imageRoiWidth();
        int roiHeight = Native.KRD_get_imageRoiHeight();
        check(roiWidth > 0 && roiHeight > 0, "a read card leaves a card image: " + roiWidth + " x " + roiHeight);
        long wantBytes = Math.min((long) roiWidth * roiHeight * 3, COLOR_BUFFER_BYTES);
        expect(Native.KRD_get_ColorImageData().length, wantBytes, "card image bytes for " + roiWidth + " x " + roiHeight);
        int flag = Native.KRD_get_flgROI();
        check(flag == 0 || flag == 1, "flgROI is 0 or 1: " + flag);
        System.out.println("card: corners (" + Native.KRD_get_roiX() + ", " + Native.KRD_get_roiY() + ") to ("
                           + Native.KRD_get_roiEndX() + ", " + Native.KRD_get_roiEndY() + "), image "
                           + roiWidth + " x " + roiHeight);

        int lines = Native.KRD_get_lineNum();
        check(lines >= 0 && lines <= 32, "lineNum within the result: " + lines);
        List<String> read = new ArrayList<>();
        for (int i = 0; i < Math.min(lines, 32); i++) {
            String text = Native.KRD_get_itemText2(i);
            check(text.length() <= 240, "line " + i + " text within its slot");
            expect(Native.KRD_get_itemPos(i).length, 4, "line " + i + " position");
            read.add(Native.KRD_get_itemType(i) + ": " + text);
            System.out.println("line " + i + " type " + read.get(i));
        }
        for (FieldCase f : SAMPLE_FIELDS)
            check(read.contains(f.type() + ": " + f.text()), "the card gives " + f.name() + " \"" + f.text() + "\"");

        // A picture the engine reads but finds no card in leaves every getter on the card read before.
        List<String> readCard = gettersNow();
        byte[] readImage = Native.KRD_get_ColorImageData();
        expect(Native.KRD_Recognize(new byte[1600 * 1200], new byte[1600 * 1200 * 3], 1600, 1200, null), -1,
               "recognising a black picture");
        List<String> afterBlack = gettersNow();
        for (int i = 0; i < readCard.size(); i++)
            check(readCard.get(i).equals(afterBlack.get(i)),
                  "after a black picture " + afterBlack.get(i) + ", as the card read before: " + readCard.get(i));
        check(Arrays.equals(readImage, Native.KRD_get_ColorImageData()), "the card image is kept after a black picture");

        // Pictures the engine refuses leave the card image with the card's results.
        byte[] image = Native.KRD_get_ColorImageData();
        int[][] refusedSizes = {{640, 480}, {1600, 1199}, {1200, 1600}};
        for (int[] size : refusedSizes) {
            byte[] gray = new byte[size[0] * size[1]];
            byte[] color = new byte[size[0] * size[1] * 3];
            fillPattern(color);
            String name = "a " + size[0] + " x " + size[1] + " picture";
            expect(Native.KRD_Recognize(gray, color, size[0], size[1], null), -1, "recognising " + name);
            check(Arrays.equals(image, Native.KRD_get_ColorImageData()), "the card image is kept after " + name);
        }

        expect(Native.KRD_CloseEngine(), 0, "closing the engine");
        byte[] color = card[1].clone();
        fillPattern(color);
        expect(Native.KRD_Recognize(card[0], color, 1600, 1200, null), -1, "recognising after the engine is closed");
        check(Arrays.equals(image, Native.KRD_get_ColorImageData()), "the card image is kept after the engine is closed");
    }

    /** What every getter answers now, one entry a getter and line, the card image aside. */
    private static List<String> gettersNow() {
        List<String> getters = new ArrayList<>(List.of(
            "lineNum " + Native.KRD_get_lineNum(),
            "imageRoiWidth " + Native.KRD_get_imageRoiWidth(), "imageRoiHeight " + Native.KRD_get_imageRoiHeight(),
            "roiX " + Native.KRD_get_roiX(), "roiY " + Native.KRD_get_roiY(),
            "roiEndX " + Native.KRD_get_roiEndX(), "roiEndY " + Native.KRD_get_roiEndY(),
            "flgROI " + Native.KRD_get_flgROI()));
        for (int i = 0; i < 32; i++)
            getters.add("line " + i + ": itemType " + Native.KRD_get_itemType(i) + ", itemText2 \""
                        + Native.KRD_get_itemText2(i) + "\", itemPos " + Arrays.toString(Native.KRD_get_itemPos(i)));
        return getters;
    }

    /** A load that fails leaves the open engine and the data it reads as they were. */
    private static void failedLoadKeepsTheEngine(byte[] data, String cardPath) throws IOException {
        if (Files.exists(Path.of("/system/etc/ClassifierCard.dat"))) {
            System.out.println("not run with an installed data file: a failed load");
            return;
        }
        expect(Native.KRD_LoadTemplateData(data, data.length), 0, "loading the data before a failed load");
        expect(Native.KRD_InitEngine(), 0, "initialising the engine before a failed load");
        expect(Native.KRD_LoadTemplateData(null, 0), -1, "loading the missing data file while the engine is open");
        byte[][] card = readCard(cardPath);
        expect(Native.KRD_Recognize(card[0], card[1], 1600, 1200, null), 1, "recognising the sample card after a failed load");
        expect(Native.KRD_LoadTemplateData(data, data.length), 0, "loading the data again while the engine is open");
        expect(Native.KRD_Recognize(card[0], card[1], 1600, 1200, null), -1, "recognising after a load closed the engine");
        expect(Native.KRD_InitEngine(), 0, "initialising on the data loaded again");
        expect(Native.KRD_CloseEngine(), 0, "closing the engine after a failed load");
    }

    /** Threads sharing the one engine: each call waits its turn, none frees another's buffers. */
    private static void threadsTakeTurns(byte[] data, String cardPath) throws Exception {
        expect(Native.KRD_LoadTemplateData(data, data.length), 0, "loading the data for the threads");
        expect(Native.KRD_InitEngine(), 0, "initialising the engine for the threads");
        byte[][] card = readCard(cardPath);
        expect(Native.KRD_Recognize(card[0].clone(), card[1].clone(), 1600, 1200, null), 1, "one thread's card");
        int lines = Native.KRD_get_lineNum();
        Thread[] threads = new Thread[4];
        int[] results = new int[threads.length * 2];
        int[] lineCounts = new int[threads.length];
        for (int t = 0; t < threads.length; t++) {
            final int id = t;
            threads[t] = new Thread(() -> {
                for (int k = 0; k < 2; k++) {
                    results[id * 2 + k] = Native.KRD_Recognize(card[0].clone(), card[1].clone(), 1600, 1200, null);
                    Native.KRD_DetectEdge(new byte[FRAME_WIDTH * FRAME_HEIGHT]);
                }
                lineCounts[id] = Native.KRD_get_lineNum();
                for (int i = 0; i < lineCounts[id]; i++) Native.KRD_get_itemText2(i);
            });
            threads[t].start();
        }
        for (Thread t : threads) t.join();
        for (int i = 0; i < results.length; i++) expect(results[i], 1, "threads' card " + i);
        for (int t = 0; t < threads.length; t++) expect(lineCounts[t], lines, "lines seen by thread " + t);
        expect(Native.KRD_CloseEngine(), 0, "closing the engine after the threads");
    }
}
