import com.quorin.lexamor.qhwr.b2c.kor.QHWR;
import java.nio.file.Files;
import java.nio.file.Paths;

/**
 * Reads one ink file through libinkrec and prints the candidates.
 * usage: java -Djava.library.path=DIR -cp qhwr_example.jar ReadInk FILE.ink [LANG[:FLAGS]]... [--sentence]
 * Without a language the ink is read as a lower-case Latin letter (0:0x8).
 */
public class ReadInk {
    public static void main(String[] args) throws Exception {
        if (args.length < 1) {
            System.err.println("usage: ReadInk FILE.ink [LANG[:FLAGS]]... [--sentence]");
            System.exit(2);
        }
        int type = 0;
        java.util.List<int[]> modes = new java.util.ArrayList<>();
        for (int i = 1; i < args.length; i++) {
            if (args[i].equals("--sentence")) {
                type = 1;
                continue;
            }
            String[] parts = args[i].split(":");
            modes.add(new int[] {Integer.decode(parts[0]), parts.length > 1 ? Integer.decode(parts[1]) : 0});
        }
        if (modes.isEmpty()) modes.add(new int[] {0, 0x8});

        QHWR engine = new QHWR();
        check("Create", engine.Create());
        // The engine writes the delivered count back into this array at every Recognize.
        int[] count = {5};
        check("SetAttribute", engine.SetAttribute(type, modes.toArray(new int[0][]), modes.size(), count));
        // One stroke per line of "x,y" points; '#' lines are comments.
        for (String line : Files.readAllLines(Paths.get(args[0]))) {
            if (line.isBlank() || line.startsWith("#")) continue;
            for (String point : line.trim().split(" +")) {
                String[] xy = point.split(",");
                check("AddPoint", engine.AddPoint(Integer.parseInt(xy[0]), Integer.parseInt(xy[1])));
            }
            check("EndStroke", engine.EndStroke());
        }
        char[] result = new char[count[0] * 21 + 1];
        int r = engine.Recognize(result);
        System.out.printf("Recognize: 0x%08x, %d candidates%n", r, count[0]);
        // Each candidate is followed by a 0, and one more 0 ends the list.
        int start = 0;
        for (int i = 0; i < count[0] && result[start] != 0; i++) {
            int end = start;
            while (result[end] != 0) end++;
            System.out.println("  " + (i + 1) + ": " + new String(result, start, end - start));
            start = end + 1;
        }
        engine.Close();
        System.exit(r == 0 ? 0 : 1);
    }

    static void check(String call, int code) {
        if (code != 0) {
            System.err.printf("%s failed: 0x%08x%n", call, code);
            System.exit(1);
        }
    }
}
