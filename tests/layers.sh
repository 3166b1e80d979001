#!/usr/bin/env bash
# The layers of src/, checked on the include lines: each folder includes only itself and the
# folders below it (core <- data <- ui <- stays, notify, lists, reports <- app), the widget-free
# files include no widget header, and kimlik-cli, given as $2, loads no Qt Widgets.
set -uo pipefail
src="$1/src"
cli="$2"
status=0

allowed() {
    case "$1" in
        core) echo "core" ;;
        data) echo "core data" ;;
        ui) echo "core data ui" ;;
        stays | notify | lists | reports) echo "core data ui $1" ;;
        app) echo "core data ui stays notify lists reports app" ;;
        cli) echo "core data stays notify reports app cli" ;;
    esac
}

for dir in core data ui stays notify lists reports app cli; do
    ok=" $(allowed "$dir") "
    while IFS= read -r line; do
        file="${line%%:*}"
        target="$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$line")"
        if [[ "$ok" != *" $target "* ]]; then
            echo "layer: $file includes $target/: ${line#*:}"
            status=1
        fi
    done < <(cd "$src" && grep -rHE '^#include "[^/"]+/' "$dir" --include='*.h' --include='*.cpp')
done

# The files of the widget-free libraries: no widget headers, no widget folder.
widget_free=(core data
    app/IniFile app/NationalityMapping app/Installation app/Installer app/Passwords
    stays/GuestSearch stays/WatchList stays/EarlierStay stays/GuestLists
    notify/FacilitySettings notify/NotificationSelection notify/NotificationJob notify/WebAddresses
    notify/NotificationImport notify/SheetImport notify/NotificationArchive cli/Al
    reports/Report reports/DayPrintout reports/ReportGrid reports/ReportColumns reports/ReportGroups
    cli/main cli/Commands cli/Belge cli/Kur cli/Dosya cli/Aktar cli/Bench cli/BenchOps cli/Startup cli/Yazdir cli/Arsiv)
for entry in "${widget_free[@]}"; do
    for file in "$src/$entry".h "$src/$entry".cpp "$src/$entry"; do
        [ -e "$file" ] || continue
        if grep -rHnE '#include <(QtWidgets/)?(QWidget|QDialog|QApplication|QMessageBox|QAction|QMenu|QLabel|QLineEdit)>|#include "ui/' "$file"; then
            echo "layer: $file is widget-free and includes a widget header"
            status=1
        fi
    done
done

# Read once: grep -q leaving a pipe early would fail the pipeline under pipefail.
libraries="$(ldd "$cli")"
if grep -i 'libQt6Widgets' <<<"$libraries"; then
    echo "layer: $cli loads Qt Widgets"
    status=1
fi
if ! grep -q 'libQt6Core' <<<"$libraries"; then
    echo "layer: ldd did not list the libraries of $cli"
    status=1
fi
exit $status
