import com.quorin.lexamor.qhwr.b2c.kor.QHWR;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/**
 * What SetParam(8, ...) lets through to the Android log (standard error on this host), for first bytes
 * below, within and above 0..4. The engine's level is the whole value and keeps its last value 0..4;
 * the bridge's gate is the first byte. A child VM runs the steps in order; this program reads its log.
 */
public class QHWRLogTest extends Checks {
    /**
     * A value for SetParam(8, ...) (null: Close and Create instead), and what the log holds after it: the engine's
     * traces, its errors.
     */
    record Step(String name, byte[] value, boolean traces, boolean errors) {}

    static final Step[] STEPS = {
        new Step("nothing set", null, false, false),
        new Step("{3,0,0,0}", new byte[] {3, 0, 0, 0}, true, true),
        new Step("{9,0,0,0} at level 3: the level stays, the gate stays open", new byte[] {9, 0, 0, 0}, true, true),
        new Step("{2,1,0,0} at level 3: the level stays, the gate shuts", new byte[] {2, 1, 0, 0}, false, false),
        new Step("{4,0,0,0}", new byte[] {4, 0, 0, 0}, true, true),
        new Step("{2,0,0,0}", new byte[] {2, 0, 0, 0}, false, false),
        new Step("{9,0,0,0} at level 2: the gate opens, errors alone pass the level", new byte[] {9, 0, 0, 0}, false, true),
        new Step("{-56,0,0,0} (first byte 200) at level 2", new byte[] {-56, 0, 0, 0}, false, true),
        new Step("{0,0,0,0}", new byte[] {0, 0, 0, 0}, false, false),
        new Step("{3,1,0,0} (259) at level 0: the gate opens, nothing passes the level", new byte[] {3, 1, 0, 0}, false, false),
        new Step("{3,0,0,0} again", new byte[] {3, 0, 0, 0}, true, true),
        new Step("Close and Create, which keep both", null, true, true),
    };

    static final String MARK = "== step ";
    static final String RECOGNIZED = "== recognized";

    /** The child: each step's value, then a call the engine traces and refuses (an error line). */
    static void runSteps() {
        QHWR q = new QHWR();
        expect("Create", q.Create(), 0);
        int[] x = new int[1], y = new int[1];
        for (int i = 0; i < STEPS.length; i++) {
            System.err.println(MARK + i);
            if (STEPS[i].value() != null) {
                expect("SetParam 8 " + STEPS[i].name(), q.SetParam(8, STEPS[i].value()), 0);
            } else {
                expect("Close", q.Close(), 0);
                expect("Create", q.Create(), 0);
            }
            expect("GetInkPoint past the ink", q.GetInkPoint(x, y, 5), 4);
        }
        System.err.println(MARK + "end");
        // A recognition, whose trace gives each candidate's codes.
        q.AddPoint(10, 10);
        q.AddPoint(20, 40);
        q.EndStroke();
        expect("SetAttribute Latin letters", q.SetAttribute(0, new int[][] {{0, 0xC}}, 1, new int[] {3}), 0);
        expect("Recognize", q.Recognize(new char[10]), 0);
        System.err.println(RECOGNIZED);
        q.Close();
        finish("QHWRLogTest steps");
    }

    public static void main(String[] args) throws Exception {
        if (args.length > 0 && args[0].equals("--steps")) {
            runSteps();
            return;
        }
        List<String> command = new ArrayList<>(List.of(
            Path.of(System.getProperty("java.home"), "bin", "java").toString(), "-Xcheck:jni",
            "-Djava.library.path=" + System.getProperty("java.library.path"),
            "-cp", System.getProperty("java.class.path"), "QHWRLogTest", "--steps"));
        Process child = new ProcessBuilder(command).redirectErrorStream(true).start();
        String output = new String(child.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        expect("the steps' VM exits 0", child.waitFor(), 0);
        // Passed on, so that the test's runner sees any sanitizer report or JNI warning.
        System.out.print(output);
        check(output, "QHWRLogTest steps: all checks passed");
        for (int i = 0; i < STEPS.length; i++) {
            int from = output.indexOf(MARK + i + "\n");
            int to = output.indexOf(MARK + (i + 1 < STEPS.length ? String.valueOf(i + 1) : "end") + "\n");
            if (from < 0 || to < from) {
                expect("step " + i + " marked in the log", 0, 1);
                continue;
            }
            String log = output.substring(from, to);
            Step s = STEPS[i];
            expect("traces after " + s.name(), log.contains("[I] ") && log.contains("QHWRGetInkPoint: x:") ? 1 : 0,
                   s.traces() ? 1 : 0);
            expect("errors after " + s.name(), log.contains("[E] ") && log.contains("QHWRGetInkPoint: Out of range") ? 1 : 0,
                   s.errors() ? 1 : 0);
        }
        // One entry a line: no empty entry after each text, a candidate's codes on the line of their tab.
        expectThat("no empty line in the log", output.lines().noneMatch(String::isEmpty));
        int from = output.indexOf(MARK + "end\n");
        int to = output.indexOf(RECOGNIZED);
        String recognition = from >= 0 && to > from ? output.substring(from, to) : "";
        expectThat("a candidate's trace, one entry: " + recognition,
                   recognition.lines().anyMatch(line -> line.matches("QHWR I .*\t(0x[0-9a-f]+, )+")));
        finish("QHWRLogTest");
    }

    static void expectThat(String what, boolean ok) {
        expect(what, ok ? 1 : 0, 1);
    }

    static void check(String output, String line) {
        expect("the steps' VM says: " + line, output.contains(line) ? 1 : 0, 1);
    }
}
