package VBA;

/** Date and time functions. */
public final class DateTime {
    private DateTime() {}

    private static java.util.Calendar at(java.util.Date d) {
        java.util.Calendar c = java.util.Calendar.getInstance();
        c.setTime(d == null ? new java.util.Date(0) : d);
        return c;
    }

    public static java.util.Date Now() { return new java.util.Date(); }
    public static double Timer() {
        java.util.Calendar c = java.util.Calendar.getInstance();
        return c.get(java.util.Calendar.HOUR_OF_DAY) * 3600 + c.get(java.util.Calendar.MINUTE) * 60 + c.get(java.util.Calendar.SECOND)
            + c.get(java.util.Calendar.MILLISECOND) / 1000.0;
    }
    public static int Year(java.util.Date d) { return at(d).get(java.util.Calendar.YEAR); }
    public static int Month(java.util.Date d) { return at(d).get(java.util.Calendar.MONTH) + 1; }
    public static int Day(java.util.Date d) { return at(d).get(java.util.Calendar.DAY_OF_MONTH); }
    public static int Hour(java.util.Date d) { return at(d).get(java.util.Calendar.HOUR_OF_DAY); }
    public static int Minute(java.util.Date d) { return at(d).get(java.util.Calendar.MINUTE); }
    public static int Second(java.util.Date d) { return at(d).get(java.util.Calendar.SECOND); }
}
