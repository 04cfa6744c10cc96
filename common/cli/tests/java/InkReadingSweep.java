import com.quorin.lexamor.qhwr.b2c.kor.QHWR;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Sweeps the allocations of an ink's reading through the handwriting bridge (ReadingSweep). The bridge
 * answers 3, 0x10000003 or 0x80000003 for no memory.
 * usage: InkReadingSweep FILE.ink [LANG[:FLAGS]]... [--sentence] [--area L,T,R,B]
 */
public class InkReadingSweep implements ReadingSweep.Reading {
    final QHWR engine = new QHWR();
    int type = 0;
    final List<int[]> modes = new ArrayList<>();
    final int[] count = {5};
    final char[] result = new char[5 * 21 + 1];

    public static void main(String[] args) throws Exception {
        InkReadingSweep reading = new InkReadingSweep();
        int[] area = null;
        for (int i = 1; i < args.length; i++) {
            if (args[i].equals("--sentence")) {
                reading.type = 1;
            } else if (args[i].equals("--area")) {
                area = Arrays.stream(args[++i].split(",")).mapToInt(Integer::parseInt).toArray();
            } else {
                String[] parts = args[i].split(":");
                int flags = parts.length > 1 ? Integer.decode(parts[1]) : 0;
                reading.modes.add(new int[] {Integer.decode(parts[0]), flags});
            }
        }
        QHWR engine = reading.engine;
        boolean ready = engine.Create() == 0
                        && (area == null || engine.SetWritingArea(area[0], area[1], area[2], area[3], 40) == 0);
        for (String line : Files.readAllLines(Paths.get(args[0]))) {
            if (!ready || line.isBlank() || line.startsWith("#")) continue;
            for (String point : line.trim().split(" +")) {
                String[] xy = point.split(",");
                ready = ready && engine.AddPoint(Integer.parseInt(xy[0]), Integer.parseInt(xy[1])) == 0;
            }
            ready = ready && engine.EndStroke() == 0;
        }
        if (!ready) {
            System.err.println("InkReadingSweep: the engine refused " + args[0]);
            System.exit(1);
        }
        int wrong = ReadingSweep.sweep(args[0], reading, (failing, usual) -> {
            int code = (int) failing.get(0);
            return code == 3 || code == 0x10000003 || code == 0x80000003;
        });
        engine.Close();
        System.exit(wrong == 0 ? 0 : 1);
    }

    // The bridge asks as many candidates as the reading before delivered: each asks for five.
    public void prepare() {
        count[0] = 5;
        if (engine.SetAttribute(type, modes.toArray(new int[0][]), modes.size(), count) != 0) {
            System.err.println("InkReadingSweep: the engine refused the languages");
            System.exit(1);
        }
        Arrays.fill(result, '\0');
    }

    public int call() {
        return engine.Recognize(result);
    }

    // The candidates, on success.
    public List<Object> answer(int code) {
        return code == 0 ? List.of(code, count[0], new String(result)) : List.of(code);
    }
}
