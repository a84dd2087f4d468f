package VBA;

import java.util.Calendar;
import java.util.Date;

/** Date and time functions, callable by name from a program. Dates are local times. */
public final class DateTime {
    private DateTime() {}

    // Days of the week as Weekday counts them, and the first-day and first-week choices.
    public static final int vbUseSystemDayOfWeek = 0;
    public static final int vbSunday = 1;
    public static final int vbMonday = 2;
    public static final int vbTuesday = 3;
    public static final int vbWednesday = 4;
    public static final int vbThursday = 5;
    public static final int vbFriday = 6;
    public static final int vbSaturday = 7;
    public static final int vbUseSystem = 0;
    public static final int vbFirstJan1 = 1;
    public static final int vbFirstFourDays = 2;
    public static final int vbFirstFullWeek = 3;
    // The named formats of FormatDateTime.
    public static final int vbGeneralDate = 0;
    public static final int vbLongDate = 1;
    public static final int vbShortDate = 2;
    public static final int vbLongTime = 3;
    public static final int vbShortTime = 4;

    private static Calendar at(Date d) {
        Calendar c = Values.calendar();
        c.setTime(d == null ? Values.numberToDate(0) : d);
        return c;
    }

    private static Date date(VBVariant v) { return Values.toDate(v); }

    /** The current date and time. */
    public static Date Now() { return new Date(); }

    /** Today at midnight. */
    public static Date Today() { return DateSerial(Year(Now()), Month(Now()), Day(Now())); }

    /** The time of day of the moment: a Date of day 0, which prints as the time alone (3:04:05 PM). */
    public static Date Time() {
        Date now = Now();
        return TimeSerial(Hour(now), Minute(now), Second(now));
    }

    /** Today as classic Visual Basic writes it for Date$, month first: 12-31-2025. */
    public static String Date$() { return Values.dateFormat("MM-dd-yyyy").format(Now()); }

    /** The time of the moment as classic Visual Basic writes it for Time$, of 24 hours: 15:04:05. */
    public static String Time$() { return Values.dateFormat("HH:mm:ss").format(Now()); }

    /** Seconds since midnight, with the milliseconds as fraction: a Single. */
    public static float Timer() {
        Calendar c = Values.calendar();
        return (float) (c.get(Calendar.HOUR_OF_DAY) * 3600 + c.get(Calendar.MINUTE) * 60 + c.get(Calendar.SECOND)
            + c.get(Calendar.MILLISECOND) / 1000.0);
    }

    public static int Year(Date d) { return at(d).get(Calendar.YEAR); }
    public static int Month(Date d) { return at(d).get(Calendar.MONTH) + 1; }
    public static int Day(Date d) { return at(d).get(Calendar.DAY_OF_MONTH); }
    public static int Hour(Date d) { return at(d).get(Calendar.HOUR_OF_DAY); }
    public static int Minute(Date d) { return at(d).get(Calendar.MINUTE); }
    public static int Second(Date d) { return at(d).get(Calendar.SECOND); }
    /** 1 for Sunday to 7 for Saturday. */
    public static int Weekday(Date d) { return at(d).get(Calendar.DAY_OF_WEEK); }

    public static int Year(VBVariant d) { return Year(date(d)); }
    public static int Month(VBVariant d) { return Month(date(d)); }
    public static int Day(VBVariant d) { return Day(date(d)); }
    public static int Hour(VBVariant d) { return Hour(date(d)); }
    public static int Minute(VBVariant d) { return Minute(date(d)); }
    public static int Second(VBVariant d) { return Second(date(d)); }
    public static int Weekday(VBVariant d) { return Weekday(date(d)); }

    /** The day of the week counted from firstDay (vbSunday to vbSaturday; 0 is Sunday here). */
    public static int Weekday(Date d, int firstDay) {
        if (firstDay < 0 || firstDay > 7) throw VBRuntimeError.invalidCall("Weekday(, " + firstDay + ")");
        int first = firstDay == vbUseSystemDayOfWeek ? vbSunday : firstDay;
        return (Weekday(d) - first + 7) % 7 + 1;
    }
    public static int Weekday(VBVariant d, int firstDay) { return Weekday(date(d), firstDay); }

    // Days from the first to the last date, with room: a count that moves a date further can only leave
    // the range, and refusing it first keeps the calendar's arithmetic within its numbers.
    private static final double MOST_DAYS = 3_700_000;
    // The years a count of days (an int) can move a date at most.
    private static final long MOST_YEARS_OF_DAYS = 6_000_000;

    /** The date the calendar holds, when it lies in the years a date may have. */
    private static Date inRange(Calendar c, String what) {
        if (!Values.inYears(c)) throw VBRuntimeError.invalidCall(what);
        return c.getTime();
    }

    /**
     * The date of a year, month and day; months and days beyond their range carry over. A year 0 to 29
     * is one of 2000 to 2029, a year 30 to 99 one of 1930 to 1999; a date outside the years 100 to 9999
     * is an invalid argument. Fractions round as CInt rounds them, a half to the even number:
     * DateSerial(2000, 2, 29.5) is 1 March.
     */
    public static Date DateSerial(double year, double month, double day) {
        String what = "DateSerial(" + serialText(year) + ", " + serialText(month) + ", " + serialText(day) + ")";
        int y = serialPart(year, what);
        int m = serialPart(month, what);
        int d = serialPart(day, what);
        long months = Values.fullYear(y) * 12 + m - 1;
        long first = Math.floorDiv(months, 12);
        if (first < Values.FIRST_YEAR - MOST_YEARS_OF_DAYS || first > Values.LAST_YEAR + MOST_YEARS_OF_DAYS) {
            throw VBRuntimeError.invalidCall(what);
        }
        Calendar c = Values.calendar();
        c.clear();
        c.set((int) first, (int) Math.floorMod(months, 12), 1);
        c.add(Calendar.DAY_OF_MONTH, d);
        c.add(Calendar.DAY_OF_MONTH, -1);
        return inRange(c, what);
    }

    /**
     * A time of day (on 30 December 1899, the language's day 0); a total beyond a day carries into the
     * days after it, a negative total into the days before it: TimeSerial(-1, 0, 0) is 11 PM of the day
     * before. Fractions round as CInt rounds them: TimeSerial(0, 0, 1.5) is 00:00:02.
     */
    public static Date TimeSerial(double hour, double minute, double second) {
        String what = "TimeSerial(" + serialText(hour) + ", " + serialText(minute) + ", " + serialText(second) + ")";
        double seconds = serialPart(hour, what) * 3600.0 + serialPart(minute, what) * 60.0 + serialPart(second, what);
        double days = Math.floor(seconds / 86400.0);
        double time = (seconds - days * 86400.0) / 86400.0;
        // A day number before day 0 counts its whole days back and its time of day forward.
        return Values.numberToDate(days < 0 && time != 0 ? days - time : days + time);
    }

    /** An argument of DateSerial or TimeSerial rounded to a whole number, halves to the even one. */
    private static int serialPart(double value, String what) {
        double r = Math.rint(value);
        // beyond an int no date lies within the years (and NaN is none)
        if (!(r >= Integer.MIN_VALUE && r <= Integer.MAX_VALUE)) throw VBRuntimeError.invalidCall(what);
        return (int) r;
    }

    private static String serialText(double value) { return Values.numberText(value, 15); }

    /** The date of a text without its time; a text that is no date of the years 100 to 9999 is a type mismatch. */
    public static Date DateValue(String text) {
        Calendar c = at(Values.toDate(text));
        c.set(Calendar.HOUR_OF_DAY, 0);
        c.set(Calendar.MINUTE, 0);
        c.set(Calendar.SECOND, 0);
        c.set(Calendar.MILLISECOND, 0);
        return c.getTime();
    }

    public static Date TimeValue(String text) {
        Calendar c = at(Values.toDate(text));
        return TimeSerial(c.get(Calendar.HOUR_OF_DAY), c.get(Calendar.MINUTE), c.get(Calendar.SECOND));
    }

    // "w": DateAdd adds days, DateDiff counts whole weeks (from a Monday to the Mondays up to the later date).
    private static final int WHOLE_WEEKS = -2;

    private static int field(String interval) {
        switch (interval == null ? "" : interval.toLowerCase()) {
            case "yyyy": return Calendar.YEAR;
            case "q": return -1;
            case "m": return Calendar.MONTH;
            case "y": case "d": return Calendar.DAY_OF_MONTH;
            case "w": return WHOLE_WEEKS;
            case "ww": return Calendar.WEEK_OF_YEAR;
            case "h": return Calendar.HOUR_OF_DAY;
            case "n": return Calendar.MINUTE;
            case "s": return Calendar.SECOND;
            default: throw VBRuntimeError.invalidCall("interval \"" + interval + "\"");
        }
    }

    /**
     * The date moved by a number of intervals ("yyyy", "q", "m", "d", "ww", "h", "n", "s"); a date
     * outside the years 100 to 9999 is an invalid argument.
     */
    public static Date DateAdd(String interval, double number, Date d) {
        int f = field(interval);
        Calendar c = at(d);
        long n = Math.round(number);
        String what = "DateAdd(\"" + interval + "\", " + Values.numberText(number, 15) + ")";
        if (Math.abs((double) n) * daysOf(f) > MOST_DAYS) throw VBRuntimeError.invalidCall(what);
        if (f == -1) {
            c.add(Calendar.MONTH, 3 * (int) n);
        } else if (f == WHOLE_WEEKS) {
            c.add(Calendar.DAY_OF_MONTH, (int) n);
        } else if (f == Calendar.HOUR_OF_DAY || f == Calendar.MINUTE || f == Calendar.SECOND) {
            // as the calendar adds them, as time passing, but beyond the count an int holds
            long unit = f == Calendar.HOUR_OF_DAY ? 3_600_000L : f == Calendar.MINUTE ? 60_000L : 1_000L;
            c.setTimeInMillis(c.getTimeInMillis() + n * unit);
        } else {
            c.add(f, (int) n);
        }
        return inRange(c, what);
    }

    /** The days one interval of a calendar field covers at most. */
    private static double daysOf(int field) {
        switch (field) {
            case Calendar.YEAR: return 366;
            case -1: return 92;
            case Calendar.MONTH: return 31;
            case Calendar.WEEK_OF_YEAR: return 7;
            case Calendar.HOUR_OF_DAY: return 1 / 24.0;
            case Calendar.MINUTE: return 1 / 1440.0;
            case Calendar.SECOND: return 1 / 86400.0;
            default: return 1;
        }
    }

    public static Date DateAdd(String interval, double number, VBVariant d) { return DateAdd(interval, number, date(d)); }

    /** How many interval boundaries lie between two dates; "ww" counts the Sundays crossed. */
    public static long DateDiff(String interval, Date a, Date b) { return DateDiff(interval, a, b, vbSunday); }

    /**
     * DateDiff with the first day of the week (vbUseSystemDayOfWeek, vbSunday to vbSaturday): "ww" counts
     * the crossings of that day, the first days of the calendar weeks; no other interval depends on it.
     */
    public static long DateDiff(String interval, Date a, Date b, int firstDay) {
        if (firstDay < vbUseSystemDayOfWeek || firstDay > vbSaturday) {
            throw VBRuntimeError.invalidCall("DateDiff(\"" + interval + "\", , , " + firstDay + ")");
        }
        int f = field(interval);
        Calendar x = at(a);
        Calendar y = at(b);
        switch (f) {
            case Calendar.YEAR: return y.get(Calendar.YEAR) - x.get(Calendar.YEAR);
            case -1: return quarters(y) - quarters(x);
            case Calendar.MONTH: return 12L * (y.get(Calendar.YEAR) - x.get(Calendar.YEAR)) + y.get(Calendar.MONTH) - x.get(Calendar.MONTH);
            default: break;
        }
        double da = Values.daysSinceDayZero(a == null ? Values.numberToDate(0) : a);
        double db = Values.daysSinceDayZero(b == null ? Values.numberToDate(0) : b);
        switch (f) {
            case Calendar.DAY_OF_MONTH: return (long) (Math.floor(db) - Math.floor(da));
            case Calendar.WEEK_OF_YEAR: {
                int first = firstDay == vbUseSystemDayOfWeek ? vbSunday : firstDay;
                return weekOf(Math.floor(db), first) - weekOf(Math.floor(da), first);
            }
            case WHOLE_WEEKS: return (long) (Math.floor(db) - Math.floor(da)) / 7;
            case Calendar.HOUR_OF_DAY: return (long) (Math.floor(db * 24 + 1e-9) - Math.floor(da * 24 + 1e-9));
            case Calendar.MINUTE: return (long) (Math.floor(db * 1440 + 1e-9) - Math.floor(da * 1440 + 1e-9));
            default: return Math.round((db - da) * 86400);
        }
    }

    /** DateDiff with the first week of the year as well, which no interval it counts depends on. */
    public static long DateDiff(String interval, Date a, Date b, int firstDay, int firstWeek) {
        if (firstWeek < vbUseSystem || firstWeek > vbFirstFullWeek) {
            throw VBRuntimeError.invalidCall("DateDiff(\"" + interval + "\", , , , " + firstWeek + ")");
        }
        return DateDiff(interval, a, b, firstDay);
    }

    public static long DateDiff(String interval, VBVariant a, VBVariant b) { return DateDiff(interval, date(a), date(b)); }
    public static long DateDiff(String interval, VBVariant a, VBVariant b, int firstDay) {
        return DateDiff(interval, date(a), date(b), firstDay);
    }
    public static long DateDiff(String interval, VBVariant a, VBVariant b, int firstDay, int firstWeek) {
        return DateDiff(interval, date(a), date(b), firstDay, firstWeek);
    }

    // The week, counted from day 0, that holds a whole day number when weeks start on firstDay (vbSunday
    // to vbSaturday): day 0, 30 December 1899, was a Saturday, so day firstDay is the first such day.
    private static long weekOf(double day, int firstDay) {
        return (long) Math.floor((day - firstDay) / 7);
    }

    private static long quarters(Calendar c) { return 4L * c.get(Calendar.YEAR) + c.get(Calendar.MONTH) / 3; }

    /**
     * One part of a date: "yyyy" the year, "q" the quarter, "m" the month, "y" the day of the year, "d" the
     * day, "w" the day of the week and "ww" the week of the year counted from firstDay (and, for "ww",
     * firstWeek: vbFirstJan1, vbFirstFourDays or vbFirstFullWeek), "h", "n" and "s" the time's parts.
     */
    public static int DatePart(String interval, Date d) { return DatePart(interval, d, vbSunday, vbFirstJan1); }
    public static int DatePart(String interval, Date d, int firstDay) { return DatePart(interval, d, firstDay, vbFirstJan1); }

    public static int DatePart(String interval, Date d, int firstDay, int firstWeek) {
        if (firstDay < vbUseSystemDayOfWeek || firstDay > vbSaturday) {
            throw VBRuntimeError.invalidCall("DatePart(\"" + interval + "\", , " + firstDay + ")");
        }
        if (firstWeek < vbUseSystem || firstWeek > vbFirstFullWeek) {
            throw VBRuntimeError.invalidCall("DatePart(\"" + interval + "\", , , " + firstWeek + ")");
        }
        int first = firstDay == vbUseSystemDayOfWeek ? vbSunday : firstDay;
        Calendar c = at(d);
        switch (interval == null ? "" : interval.toLowerCase()) {
            case "yyyy": return c.get(Calendar.YEAR);
            case "q": return c.get(Calendar.MONTH) / 3 + 1;
            case "m": return c.get(Calendar.MONTH) + 1;
            case "y": return c.get(Calendar.DAY_OF_YEAR);
            case "d": return c.get(Calendar.DAY_OF_MONTH);
            case "w": return (c.get(Calendar.DAY_OF_WEEK) - first + 7) % 7 + 1;
            case "ww": return Formatter.weekOfYear(c, first, firstWeek == vbUseSystem ? vbFirstJan1 : firstWeek);
            case "h": return c.get(Calendar.HOUR_OF_DAY);
            case "n": return c.get(Calendar.MINUTE);
            case "s": return c.get(Calendar.SECOND);
            default: throw VBRuntimeError.invalidCall("DatePart(\"" + interval + "\")");
        }
    }

    public static int DatePart(String interval, VBVariant d) { return DatePart(interval, date(d)); }
    public static int DatePart(String interval, VBVariant d, int firstDay) { return DatePart(interval, date(d), firstDay); }
    public static int DatePart(String interval, VBVariant d, int firstDay, int firstWeek) {
        return DatePart(interval, date(d), firstDay, firstWeek);
    }

    /** A date as one of the named formats: vbGeneralDate, vbLongDate, vbShortDate, vbLongTime, vbShortTime. */
    public static String FormatDateTime(Date d) { return FormatDateTime(d, vbGeneralDate); }

    public static String FormatDateTime(Date d, int namedFormat) {
        switch (namedFormat) {
            case vbGeneralDate: return Formatter.format(d, "General Date");
            case vbLongDate: return Formatter.format(d, "Long Date");
            case vbShortDate: return Formatter.format(d, "Short Date");
            case vbLongTime: return Formatter.format(d, "Long Time");
            case vbShortTime: return Formatter.format(d, "Short Time");
            default: throw VBRuntimeError.invalidCall("FormatDateTime(, " + namedFormat + ")");
        }
    }

    public static String FormatDateTime(VBVariant d) { return FormatDateTime(date(d)); }
    public static String FormatDateTime(VBVariant d, int namedFormat) { return FormatDateTime(date(d), namedFormat); }

    public static String MonthName(int month) { return MonthName(month, false); }

    /** The month's name, its three-letter abbreviation when abbreviate is True. */
    public static String MonthName(int month, boolean abbreviate) {
        if (month < 1 || month > 12) throw VBRuntimeError.invalidCall("MonthName(" + month + ")");
        java.text.DateFormatSymbols names = new java.text.DateFormatSymbols(java.util.Locale.US);
        return (abbreviate ? names.getShortMonths() : names.getMonths())[month - 1];
    }

    public static String WeekdayName(int weekday) { return WeekdayName(weekday, false, vbSunday); }

    public static String WeekdayName(int weekday, boolean abbreviate) { return WeekdayName(weekday, abbreviate, vbSunday); }

    /** The name of the day weekday (1 to 7) of weeks starting on firstDay (vbUseSystemDayOfWeek is Sunday). */
    public static String WeekdayName(int weekday, boolean abbreviate, int firstDay) {
        if (weekday < 1 || weekday > 7) throw VBRuntimeError.invalidCall("WeekdayName(" + weekday + ")");
        if (firstDay < vbUseSystemDayOfWeek || firstDay > vbSaturday) {
            throw VBRuntimeError.invalidCall("WeekdayName(, , " + firstDay + ")");
        }
        int first = firstDay == vbUseSystemDayOfWeek ? vbSunday : firstDay;
        java.text.DateFormatSymbols names = new java.text.DateFormatSymbols(java.util.Locale.US);
        return (abbreviate ? names.getShortWeekdays() : names.getWeekdays())[(weekday - 1 + first - 1) % 7 + 1];
    }
}
