/*
 * Holds the German wording as one constant table and hands it out by reference through
 * TextesDeutsch. The table has two parts: numbered messages, each a body followed by a heading,
 * and numbered single strings for status lines and labels. Nothing is loaded or computed here; the
 * position of an entry in its list is what gives it its number. The English and Spanish tables
 * fill the same TextesLangue type, so code that picks a text by number can work with whichever
 * table it was given. Adding, removing or moving an entry therefore has to be done in all the
 * languages together.
 */
#include "texts/model/textes.h"

// German wording. Messages 4, 6 and 38 and status texts 2, 9, 10 and 18 to 20 have always read
// this way in German, spelling and grammar slips included: users and documentation quote them.
// The rest translates the French texts, with the same line breaks and the same blanks where a
// label lays the text out.

namespace {

// Entries are matched by position; the numbers in the comments are not checked by the compiler.
// Message 49 is an empty pair that holds its place: without it, "Kopieren abgebrochen" would move
// from 50 to 49 and the messages after it would follow. Adjacent literals are joined with nothing
// between them, so the blank ending "Ein Versatz kann nicht " in message 1 is what separates
// "nicht" from "bestimmt". The comma between body and heading matters for the same reason: without
// it the two would become one string. Equal texts, such as messages 24 and 44, are separate
// entries and are edited separately.
const TextesLangue Deutsch = {
    {{
        /* 1 */ {"Zwei aufeinanderfolgende Punkte fallen zusammen.\r\nEin Versatz kann nicht "
                 "bestimmt werden.",
                 "Berechnung nicht möglich."},
        /* 2 */
        {"Das Verzeichnis \\Bibliotheque ist nicht vorhanden. Es wird angelegt, bleibt aber leer: "
         "Füllen Sie es selbst!",
         "Initialisierung der Bibliothek"},
        /* 3 */
        {"Die Datei \"Tarvelo.ini\" enthält Schlüssel, die mit \"NbrPasToOri...\" "
         "beginnen.\r\nDiese Schlüssel sind nicht mehr gültig und werden durch die \r\nneuen "
         "Schlüssel vom Typ \"MmToOri...\" ersetzt, damit Tarvelo richtig funktionieren kann.",
         "Alte Version der .ini"},
        /* 4 */
        {"Der Heizwert mit einer gespeicherten Materialien überschreitet dem höchst möglichen "
         "Wert der Maschine.\r\nDie Heizung wird auf den maximalen Wert geklemmt werden.",
         "Heizung zu hoch"},
        /* 5 */
        {"Die Datei VexlorComm.dll auf Ihrem Computer ist zu alt.\r\nTarvelo kann nicht "
         "arbeiten.\r\nBitte laden Sie die neueste Version herunter und starten Sie neu.",
         "Keine Verbindung zur Maschine"},
        /* 6 */
        {"Die Initialisierung der USB-Schnittstelle ist problematisch.\r\nZugang zu Schneide "
         "Funktionen unter Umständen nicht möglich",
         "Problem der Initialisierung der Interpolation."},
        /* 7 */
        {"Die Datei VexlorCom.dll wurde nicht gefunden,\r\nbitte installieren Sie sie an der "
         "richtigen Stelle auf Ihrem Computer.\r\nDas Schneiden wird deaktiviert.",
         "Keine Verbindung zur Maschine"},
        /* 8 */
        {"Die Maschine scheint nicht in der Parkposition zu sein.\r\nMöchten Sie Tisch und Draht "
         "in die Parkposition fahren, bevor Sie das Programm beenden?",
         "Tarvelo beenden"},
        /* 9 */
        {"Schalten Sie die Stromversorgung der Maschine aus, bevor Sie das Programm "
         "beenden.\r\nPrüfen Sie auch, ob Ihr Projekt gespeichert ist.\r\n\r\nMöchten Sie die "
         "Anwendung wirklich schließen?",
         "Tarvelo beenden"},
        /* 10 */
        {"Fehler beim Lesen: Diese Datei kann nicht dargestellt werden.",
         "Fehler beim Lesen der Datei"},
        /* 11 */ {"Möchten Sie das aktuelle Projekt speichern?", "Neues Projekt"},
        /* 12 */
        {"Ungültige Dateierweiterung. Tarvelo kann .zpj, .dxf, .dat, .plt und .eps öffnen (sowie "
         ".txt mit durch Doppelpunkt getrennten Punktkoordinaten).",
         "Öffnen nicht möglich"},
        /* 13 */
        {"Sie haben am ersten Punkt eines Profils getrennt: Dort kann nicht getrennt werden.",
         "Vorgang nicht möglich"},
        /* 14 */
        {"Sie haben am letzten Punkt eines Profils getrennt: Dort kann nicht getrennt werden.",
         "Vorgang nicht möglich"},
        /* 15 */ {"Bitte geben Sie eine positive oder negative Dezimalzahl ein.", "Eingabefehler"},
        /* 16 */
        {"Der gewünschte Vorgang ist nicht möglich: Eine Abmessung ist gleich null.",
         "Berechnung nicht möglich"},
        /* 17 */
        {"Der Arbeitsbereich der Maschine ist überschritten, das Projekt wird automatisch "
         "beschnitten.",
         "Verfahrweg überschritten"},
        /* 18 */
        {"Ein Material mit diesem Namen existiert bereits. Werte überschreiben?",
         "Material ändern"},
        /* 19 */ {"Diese Zeile kann nicht gelöscht werden.", "Vorgang nicht möglich"},
        /* 20 */ {"Löschen dieses Materials bestätigen?", "Material löschen"},
        /* 21 */
        {"Es gibt ein Problem: Der Heizwert des gewählten Materials liegt nicht innerhalb der "
         "vorgesehenen Grenzen.",
         "Ungültiger Wert"},
        /* 22 */ {"Kopplung", "USB-Schnittstelle erkannt"},
        /* 23 */ {"Rückkehr in die Ruheposition ausführen?", "Sicherheitsabfrage"},
        /* 24 */ {"Der Draht ist in der Ruheposition.", "Rückkehr ausgeführt"},
        /* 25 */ {"Der Vorgang wurde abgebrochen.", "Not-Halt"},
        /* 26 */
        {"Der Kreis der Referenzschalter ist offen.\r\nDas ist nicht normal.\r\nGeben Sie die "
         "Schalter frei, indem Sie die Motoren von Hand drehen\r\n(Stromversorgung ausschalten, "
         "wenn sie sich nicht drehen lassen).",
         "Verfahrbereich verlassen"},
        /* 27 */
        {"Der Kreis der Endschalter ist offen.\r\nDas ist nicht normal.\r\nGeben Sie die "
         "Schalter frei, indem Sie die Motoren von Hand drehen\r\n(Stromversorgung ausschalten, "
         "wenn sie sich nicht drehen lassen).",
         "Verfahrbereich verlassen"},
        /* 28 */ {"In die Parkposition fahren?", "Sicherheitsabfrage"},
        /* 29 */ {"Parkposition erreicht.", "Bewegung ausgeführt"},
        /* 30 */
        {"Die Schalter der aktuellen Tabelle sind nicht aktiv.", "Vorgang nicht durchführbar."},
        /* 31 */
        {"Ein Endschalter ist offen, der Vorgang kann nicht beginnen.\r\nGeben Sie alle Schalter "
         "frei, indem Sie die Gewindestangen von Hand drehen.",
         "Vorgang nicht durchführbar."},
        /* 32 */
        {"Ein Referenzschalter ist offen, der Vorgang kann nicht beginnen.\r\nGeben Sie alle "
         "Schalter frei, indem Sie die Gewindestangen von Hand drehen.",
         "Vorgang nicht durchführbar."},
        /* 33 */
        {"Es gibt ein Problem: Anscheinend sind mehr als 2mm nötig, um die Schalter "
         "freizufahren. Neuer Versuch...",
         "Referenzsuche"},
        /* 34 */
        {"Die Schalter sind noch offen. Die Referenzfahrt ist nicht möglich, überprüfen Sie die "
         "Maschine.",
         "Referenzsuche"},
        /* 35 */
        {"Heizung und Bewegungen durch Drücken der STOP-Taste der Maschine angehalten.",
         "Not-Halt"},
        /* 36 */
        {"Bei der Berechnung der Schneidzeit ist ein Problem aufgetreten.", "Abbruch"},
        /* 37 */
        {"Keine Zeichnung geladen.\r\nZugriff auf die Schneidparameter nicht möglich",
         "Vorgang nicht möglich"},
        /* 38 */ {"Sollten die Werte im Speicher von der dargestellten Werte?", "Materie"},
        /* 39 */
        {"Schnitt beendet, Draht in Ruheposition, Heizung aus.", "Maschine bereit"},
        /* 40 */
        {"Achtung, die Heizung ist nicht ausgeschaltet!", "Kommunikationsproblem mit der Maschine"},
        /* 41 */
        {"Die Stop-Taste wurde vor Beginn der Bewegung gedrückt.\r\nDie Heizung ist "
         "ausgeschaltet.",
         "Halt während des Heizens"},
        /* 42 */ {"Die STOP-Taste wurde gedrückt, Vorgang abgebrochen.", "Not-Halt"},
        /* 43 */
        {"Achtung, der Draht ist nicht in seiner Ruheposition.", "Halt im Arbeitsbereich"},
        /* 44 */ {"Der Draht ist in der Ruheposition.", "Rückkehr ausgeführt"},
        /* 45 */
        {"Ein Schalter ist offen, der Schnitt kann nicht beginnen.\r\nGeben Sie alle Schalter "
         "frei, indem Sie die Gewindestangen von Hand drehen.",
         "Schnitt nicht durchführbar."},
        /* 46 */
        {"Ein Referenzschalter hat sich geöffnet. Das ist nicht normal: Geben Sie das Werkstück "
         "frei und fahren Sie die Referenz erneut an.",
         "Halt während des Schneidens!"},
        /* 47 */
        {"Ein Endschalter hat sich geöffnet. Das ist nicht normal: Geben Sie das Werkstück frei "
         "und fahren Sie die Referenz erneut an.",
         "Halt während des Schneidens!"},
        /* 48 */
        {"Der Not-Halt-Taster wurde gedrückt, der Schnitt wird abgebrochen.",
         "Halt während des Schneidens!"},
        /* 49: room only, no text */ {"", ""},
        /* 50 */ {"Kopieren abgebrochen", "Dateien kopieren"},
        /* 51 */ {"Die Dateien wurden an den gewünschten Ort kopiert.", "Dateien kopieren"},
        /* 52 */
        {"Der Arbeitsbereich der Maschine ist überschritten, das Projekt wird automatisch "
         "beschnitten.",
         "Verfahrweg überschritten"},
        /* 53 */ {"Keine Zeichnung im Block.", "Vorgang nicht möglich"},
        /* 54 */ {"Vorgang nicht möglich.", "Abbruch"},
        /* 55 */
        {"Rechtsklick auf die Stelle des Zooms\r\ndann Mausrad\r\noder Pfeiltasten nach oben und "
         "unten.",
         "Zoom"},
        /* 56 */
        {"Die mit einem Material gespeicherte Geschwindigkeit überschreitet den höchstmöglichen "
         "Wert der Maschine.\r\nDie Geschwindigkeit wird auf den Höchstwert begrenzt.",
         "Geschwindigkeit zu hoch"},
        /* 57 */
        {"Dieser Materialname ist bereits gespeichert (Expertenmodus).\r\nWerte überschreiben?",
         "Material ändern"},
        /* 58 */
        {"Es gibt ein Problem: Der Geschwindigkeitswert des gewählten Materials liegt nicht "
         "innerhalb der vorgesehenen Grenzen.",
         "Ungültiger Wert"},
        /* 59 */
        {"Es gibt ein Problem: Die Schnittfugenbreite des gewählten Materials liegt nicht "
         "innerhalb der vorgesehenen Grenzen.",
         "Ungültiger Wert"},
    }},
    {{
        /* 1 */ "Klicken Sie auf einen Punkt eines Pfads, um ihn in zwei Pfade zu teilen.",
        /* 2 */
        "Auswählen per Klick oder per Frame. Verwenden Sie die Strg-Taste für "
        "Mehrfachauswahl.",
        /* 3 */ "Winkel (°):",
        /* 4 */ "Strg=zentrieren, Umschalt=proportional, Alt=spiegeln",
        /* 5 */ "Auswahl: ",
        /* 6 */ " Keine Kontur sichtbar. Wählen Sie eine Datei in der Bibliothek. ",
        /* 7 */
        " Keine Kontur unter dem Zeiger. Doppelklicken Sie \r\n  auf eine Kontur oder ziehen Sie "
        "sie in den Block.",
        /* 8 */
        " Keine Kontur in den Block übertragen. Wählen Sie eine Datei der \r\n  Bibliothek, "
        "doppelklicken Sie dann auf eine Kontur oder ziehen Sie sie hierher.",
        /* 9 */ "Nächste X : ",
        /* 10 */ " mm - Nächste Y : ",
        /* 11 */ "Automatische Rückkehr in die Ruheposition",
        /* 12 */ "Suche nach den Schaltern",
        /* 13 */ "Versatzfahrt zur Ruheposition",
        /* 14 */ "Ruheposition",
        /* 15 */ "Vorbereitung zum Parken",
        /* 16 */ "Fahrt in die Parkposition",
        /* 17 */ "Ruheposition",
        /* 18 */ "Der Draht bewehgt sich",
        /* 19 */ "Der Draht heitzt auf",
        /* 20 */ "Draht in temperatur setzen",
        /* 21 */ "davon ",
        /* 22 */ " s. Aufheizzeit.",
        /* 23 */ "Heizung: ",
        /* 24 */ "Referenzfahrt",
        /* 25 */ "Halt bei Segment Nr. ",
        /* 26 */ "Rückkehr in die Ruheposition",
        /* 27 */ "Ruheposition",
        /* 28 */ "Aufheizen des Drahts",
        /* 29 */ "Schnitt Segment Nr.",
        /* 30 */ "Drahtsteuerung",
        /* 31 */ "Geschwindigkeit:",
        /* 32 */ "Dauer:",
        /* 33 */ "Automatische vertikale Rückkehr",
        /* 34 */ "Automatische horizontale Rückkehr",
        /* 35 */ "Vertikaler Referenzpunkt erreicht",
        /* 36 */ "Farb- oder Graustufenbild",
        /* 37 */ "Schwarzweißbild",
        /* 38 */ "Horizontaler Referenzpunkt erreicht",
    }},
};

} // namespace

// The table's name lives in an unnamed namespace, so other source files cannot refer to it and
// reach the German texts through this function. It takes no argument, has no failure case and
// gives the same object on every call. The result is const: a caller that needs a changed text,
// for example with a number filled in, has to build its own string. Storing the result in a
// reference or pointer avoids copying the whole table, whereas a plain auto variable would copy
// it.
const TextesLangue &TextesDeutsch()
{
    // Returning a reference is valid because the table is a namespace-scope object, not a local
    // one: it outlives the call and stays in place until static objects are destroyed at program
    // exit. The caller does not own it and must not free it.
    return Deutsch;
}
