import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.LinkedHashMap;
import java.util.Map;

/**
 * Lists what a class of another package that extends each named class inherits and could define again:
 * every method, public or protected and not static, of the class and its superclasses, most derived first,
 * one line each: "name descriptor final" or "name descriptor open". The JVM tells these apart by the exact
 * name and descriptor; a final one no class may define again. Then every field, public or protected, static
 * or not, of the class and its superclasses: "field name class".
 */
public class InheritedMethods {
    static String descriptor(Class<?> c) {
        if (c == void.class) return "V";
        if (c == int.class) return "I";
        if (c == long.class) return "J";
        if (c == boolean.class) return "Z";
        if (c == double.class) return "D";
        if (c == float.class) return "F";
        if (c == short.class) return "S";
        if (c == byte.class) return "B";
        if (c == char.class) return "C";
        if (c.isArray()) return "[" + descriptor(c.getComponentType());
        return "L" + c.getName().replace('.', '/') + ";";
    }

    public static void main(String[] args) throws Exception {
        for (String name : args) {
            Map<String, Boolean> methods = new LinkedHashMap<>();
            for (Class<?> c = Class.forName(name); c != null; c = c.getSuperclass()) {
                for (Method m : c.getDeclaredMethods()) {
                    int mod = m.getModifiers();
                    if (Modifier.isStatic(mod) || m.isSynthetic() || m.isBridge()) continue;
                    if (!Modifier.isPublic(mod) && !Modifier.isProtected(mod)) continue;
                    StringBuilder d = new StringBuilder(m.getName()).append(" (");
                    for (Class<?> p : m.getParameterTypes()) d.append(descriptor(p));
                    d.append(')').append(descriptor(m.getReturnType()));
                    methods.putIfAbsent(d.toString(), Modifier.isFinal(mod));
                }
            }
            System.out.println("class " + name);
            for (Map.Entry<String, Boolean> e : methods.entrySet()) {
                System.out.println(e.getKey() + (e.getValue() ? " final" : " open"));
            }
            Map<String, Boolean> fields = new LinkedHashMap<>();
            for (Class<?> c = Class.forName(name); c != null; c = c.getSuperclass()) {
                for (Field f : c.getDeclaredFields()) {
                    int mod = f.getModifiers();
                    if (f.isSynthetic() || (!Modifier.isPublic(mod) && !Modifier.isProtected(mod))) continue;
                    fields.putIfAbsent(f.getName() + " " + c.getName(), true);
                }
            }
            for (String f : fields.keySet()) System.out.println("field " + f);
        }
    }
}
