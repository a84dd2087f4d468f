import java.io.IOException;
import java.lang.reflect.Constructor;
import java.lang.reflect.Executable;
import java.lang.reflect.Field;
import java.lang.reflect.Member;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.stream.Collectors;
import java.util.stream.Stream;

/**
 * Writes a page for every member of the framework's documented classes beside the javadoc pages:
 * doc/VB/Form(Show).html leads to Show on the page of the class that declares it. The IDE's documentation
 * links name a class and a member only (no parameter list), so a member's page is that of its overload
 * with the fewest parameters; a property's "$Caption" methods answer to "Caption".
 *
 * Usage: java MemberPages.java <framework classes folder> <doc folder>
 */
public class MemberPages {
    public static void main(String[] args) throws Exception {
        Path classes = Paths.get(args[0]);
        Path doc = Paths.get(args[1]);
        int written = 0;
        try (URLClassLoader loader = new URLClassLoader(new URL[] {classes.toUri().toURL()});
             Stream<Path> files = Files.walk(classes)) {
            List<String> names = files.map(p -> classes.relativize(p).toString().replace('\\', '/'))
                                      .filter(n -> n.endsWith(".class") && !n.contains("$"))
                                      .map(n -> n.substring(0, n.length() - ".class".length()))
                                      .sorted()
                                      .collect(Collectors.toList());
            for (String name : names) {
                Class<?> c = Class.forName(name.replace('/', '.'), false, loader);
                if (!Modifier.isPublic(c.getModifiers())) continue;
                written += writePages(c, doc);
            }
        }
        System.out.println("MemberPages: " + written + " pages");
    }

    /** The members a class's page documents or inherits from another framework page, by name without "$". */
    private static int writePages(Class<?> c, Path doc) throws IOException {
        Map<String, Member> chosen = new TreeMap<>();
        List<Member> members = new ArrayList<>();
        for (Class<?> k = c; k != null && isFramework(k); k = k.getSuperclass()) {
            for (Field f : k.getDeclaredFields()) members.add(f);
            for (Method m : k.getDeclaredMethods()) members.add(m);
        }
        for (Constructor<?> k : c.getDeclaredConstructors()) members.add(k);
        for (Member m : members) {
            if (m.isSynthetic() || !documented(m)) continue;
            if (m instanceof Method && ((Method) m).isBridge()) continue;
            String key = (m instanceof Constructor ? c.getSimpleName() : m.getName()).replace("$", "");
            Member known = chosen.get(key);
            if (known == null || preferred(m, known, c)) chosen.put(key, m);
        }
        Path folder = doc.resolve(c.getPackage().getName().replace('.', '/'));
        for (Map.Entry<String, Member> e : chosen.entrySet()) {
            Member m = e.getValue();
            Class<?> owner = m.getDeclaringClass();
            String target = (owner.getPackage() == c.getPackage() ? "" : "../" + owner.getPackage().getName() + "/")
                            + owner.getSimpleName() + ".html#" + anchor(m);
            String title = c.getName() + "." + e.getKey();
            String page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                          + "<meta http-equiv=\"refresh\" content=\"0; url=" + target + "\"><title>" + title
                          + "</title></head><body><a href=\"" + target + "\">" + title + "</a></body></html>\n";
            Files.write(folder.resolve(c.getSimpleName() + "(" + e.getKey() + ").html"),
                        page.getBytes(StandardCharsets.UTF_8));
        }
        return chosen.size();
    }

    private static boolean isFramework(Class<?> k) {
        String p = k.getPackage() == null ? "" : k.getPackage().getName();
        return p.equals("VB") || p.equals("VBA");
    }

    /** Javadoc documents public and protected members only. */
    private static boolean documented(Member m) {
        int mod = m.getModifiers();
        return Modifier.isPublic(mod) || Modifier.isProtected(mod);
    }

    /** The class's own member before an inherited one, then the fewest parameters, then the first by text. */
    private static boolean preferred(Member m, Member known, Class<?> c) {
        Comparator<Member> order = Comparator.<Member>comparingInt(x -> x.getDeclaringClass() == c ? 0 : 1)
                                             .thenComparingInt(MemberPages::parameterCount)
                                             .thenComparing(MemberPages::anchor);
        return order.compare(m, known) < 0;
    }

    private static int parameterCount(Member m) {
        return m instanceof Executable ? ((Executable) m).getParameterCount() : -1;
    }

    /** The element id javadoc gives the member, percent-encoded as javadoc's own links write it. */
    private static String anchor(Member m) {
        if (m instanceof Field) return m.getName();
        Executable x = (Executable) m;
        StringBuilder id = new StringBuilder(m instanceof Constructor ? "%3Cinit%3E" : m.getName()).append('(');
        Class<?>[] types = x.getParameterTypes();
        for (int i = 0; i < types.length; ++i) {
            if (i > 0) id.append(',');
            Class<?> t = types[i];
            int dims = 0;
            while (t.isArray()) {
                t = t.getComponentType();
                ++dims;
            }
            id.append(t.getName().replace('$', '.'));
            for (int d = 0; d < dims; ++d) {
                id.append(x.isVarArgs() && i == types.length - 1 && d == dims - 1 ? "..." : "%5B%5D");
            }
        }
        return id.append(')').toString();
    }
}
