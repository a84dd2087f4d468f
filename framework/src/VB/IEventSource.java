package VB;

/**
 * A framework object that raises events to a form. The form binds each of its controls to itself once
 * it is loaded (field name and, for control arrays, the element index), so that an event without an
 * overriding dispatch method reaches the form's handler procedure "Name_Event" by name.
 */
public interface IEventSource {
    void zantroBind(Object owner, String name, int index);

    Object zantroOwner();

    String zantroName();

    int zantroIndex();
}
