<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CommandLine</name>
    <message>
        <source>Show the program in LANGUAGE, e.g. de (default: from LANG).</source>
        <translation>Zeigt das Programm in SPRACHE, z. B. de (Vorgabe: aus LANG).</translation>
    </message>
    <message>
        <source>LANGUAGE</source>
        <translation>SPRACHE</translation>
    </message>
    <message>
        <source>picture</source>
        <translation>bild</translation>
    </message>
    <message>
        <source>[picture]</source>
        <translation>[bild]</translation>
    </message>
    <message>
        <source>Only one picture can be opened at a time.</source>
        <translation>Es kann nur ein Bild auf einmal geöffnet werden.</translation>
    </message>
    <message>
        <source>Turns a picture (BMP, JPEG, PNG or TIFF) or an elevation grid (GeoTIFF, ESRI ASCII grid) into a 3D relief and saves it as %1.
korvante-cli converts from the command line.</source>
        <translation>Wandelt ein Bild (BMP, JPEG, PNG oder TIFF) oder ein Höhenraster (GeoTIFF, ESRI-ASCII-Raster) in ein 3D-Relief um und speichert es als %1.
korvante-cli wandelt von der Kommandozeile um.</translation>
    </message>
    <message>
        <source>A picture or an elevation grid to open at start.</source>
        <translation>Ein Bild oder ein Höhenraster, das beim Start geöffnet wird.</translation>
    </message>
</context>
<context>
    <name>OpenPictureDialog</name>
    <message>
        <source>No preview</source>
        <translation>Keine Vorschau</translation>
    </message>
    <message>
        <source>Open image</source>
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <source>Bitmaps (*.bmp)</source>
        <translation>Bitmaps (*.bmp)</translation>
    </message>
    <message>
        <source>Jpeg (*.jpg *.jpeg)</source>
        <translation>Jpeg (*.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>PNG (*.png)</source>
        <translation>PNG (*.png)</translation>
    </message>
    <message>
        <source>All (*.*)</source>
        <translation>Alle (*.*)</translation>
    </message>
    <message>
        <source>Images and grids (*.bmp *.jpg *.jpeg *.png *.tif *.tiff *.asc)</source>
        <translation>Bilder und Raster (*.bmp *.jpg *.jpeg *.png *.tif *.tiff *.asc)</translation>
    </message>
    <message>
        <source>TIFF and GeoTIFF (*.tif *.tiff)</source>
        <translation>TIFF und GeoTIFF (*.tif *.tiff)</translation>
    </message>
    <message>
        <source>ESRI ASCII grids (*.asc)</source>
        <translation>ESRI-ASCII-Raster (*.asc)</translation>
    </message>
</context>
<context>
    <name>OutputFormat</name>
    <message>
        <source>IGES (*.igs *.iges)</source>
        <translation>IGES (*.igs *.iges)</translation>
    </message>
    <message>
        <source>STL ASCII (*.stl)</source>
        <translation>STL ASCII (*.stl)</translation>
    </message>
    <message>
        <source>STL Binary (*.stl)</source>
        <translation>STL Binär (*.stl)</translation>
    </message>
    <message>
        <source>IGES about</source>
        <translation>IGES etwa</translation>
    </message>
    <message>
        <source>estimated size of the IGES file to be stored</source>
        <translation>geschätzte Größe der zu speichernden IGES-Datei</translation>
    </message>
    <message>
        <source>STL ASCII about</source>
        <translation>STL ASCII etwa</translation>
    </message>
    <message>
        <source>estimated size of the STL ASCII file to be stored</source>
        <translation>geschätzte Größe der zu speichernden STL-ASCII-Datei</translation>
    </message>
    <message>
        <source>STL Binary about</source>
        <translation>STL binär etwa</translation>
    </message>
    <message>
        <source>estimated size of the STL Binary file to be stored</source>
        <translation>geschätzte Größe der zu speichernden binären STL-Datei</translation>
    </message>
    <message>
        <source>3MF (*.3mf)</source>
        <translation>3MF (*.3mf)</translation>
    </message>
    <message>
        <source>3MF about</source>
        <translation>3MF etwa</translation>
    </message>
    <message>
        <source>estimated size of the 3MF file to be stored</source>
        <translation>geschätzte Größe der zu speichernden 3MF-Datei</translation>
    </message>
    <message>
        <source>OBJ (*.obj)</source>
        <translation>OBJ (*.obj)</translation>
    </message>
    <message>
        <source>OBJ about</source>
        <translation>OBJ etwa</translation>
    </message>
    <message>
        <source>estimated size of the OBJ file to be stored</source>
        <translation>geschätzte Größe der zu speichernden OBJ-Datei</translation>
    </message>
</context>
<context>
    <name>SaveDialog</name>
    <message>
        <source>save choose 3D format (Default: IGES)</source>
        <translation>Speichern: 3D-Format wählen (Standard: IGES)</translation>
    </message>
    <message>
        <source>All (*.*)</source>
        <translation>Alle (*.*)</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 oder %2</translation>
    </message>
</context>
<context>
    <name>korvante::AboutDialog</name>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Made by Amek Tobrin. Updates and news: www.amektobrin.example</source>
        <translation>Ein Programm von Amek Tobrin. Neuigkeiten und neue Versionen: www.amektobrin.example</translation>
    </message>
    <message>
        <source>Free to use for private and commercial work, without any warranty. </source>
        <translation>Frei nutzbar für private und gewerbliche Arbeiten, ohne jede Gewährleistung. </translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Convert 2D images to 3D surfaces in IGES, STL, 3MF or OBJ format based on brightness information.</source>
        <translation>Wandelt 2D-Bilder anhand der Helligkeit in 3D-Flächen im Format IGES, STL, 3MF oder OBJ um.</translation>
    </message>
</context>
<context>
    <name>korvante::BacklitView</name>
    <message>
        <source>Backlit view</source>
        <translation>Durchlicht-Ansicht</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>With a light behind the print</source>
        <translation>Mit Licht hinter dem Druck</translation>
    </message>
</context>
<context>
    <name>korvante::ErrorText</name>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>korvante::MainWindow</name>
    <message>
        <source>MegaByte</source>
        <translation>Megabyte</translation>
    </message>
    <message>
        <source>kiloByte</source>
        <translation>Kilobyte</translation>
    </message>
    <message>
        <source>KORVANTE - 2D to 3D Converter</source>
        <translation>KORVANTE - 2D-nach-3D-Konverter</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Graustufen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Calculate&amp;&amp;&amp;Save...</source>
        <translation>Berechnen&amp;&amp;&amp;Speichern...</translation>
    </message>
    <message>
        <source>Reopen</source>
        <translation>Erneut öffnen</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>leer</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;3D preview...</source>
        <translation>&amp;3D-Vorschau...</translation>
    </message>
    <message>
        <source>shows 3D preview (if OpenGL installed) </source>
        <translation>zeigt die 3D-Vorschau (wenn OpenGL installiert ist) </translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Tips...</source>
        <translation>&amp;Hinweise...</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber...</translation>
    </message>
    <message>
        <source>The picture the relief is made of</source>
        <translation>Das Bild, aus dem das Relief entsteht</translation>
    </message>
    <message>
        <source>Convert 2D images to 3D surfaces based on brightness</source>
        <translation>Wandelt 2D-Bilder anhand der Helligkeit in 3D-Flächen um</translation>
    </message>
    <message>
        <source>2D Image</source>
        <translation>2D-Bild</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Number of pixel horizontal</source>
        <translation>Anzahl der Pixel waagerecht</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Number of pixel vertical</source>
        <translation>Anzahl der Pixel senkrecht</translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>Total number of pixel</source>
        <translation>Gesamtzahl der Pixel</translation>
    </message>
    <message>
        <source>Min Z</source>
        <translation>Min Z</translation>
    </message>
    <message>
        <source>Lowest grayscale in picture -&gt; sets bottom level</source>
        <translation>Niedrigste Graustufe im Bild -&gt; legt die untere Ebene fest</translation>
    </message>
    <message>
        <source>lowest gray value of the image -&gt;provides bottom level</source>
        <translation>niedrigster Grauwert des Bildes -&gt; ergibt die untere Ebene</translation>
    </message>
    <message>
        <source>Max Z</source>
        <translation>Max Z</translation>
    </message>
    <message>
        <source>Highest grayscale in picture -&gt;sets top level</source>
        <translation>Höchste Graustufe im Bild -&gt; legt die obere Ebene fest</translation>
    </message>
    <message>
        <source>highest gray value of the image -&gt; provides top-level</source>
        <translation>höchster Grauwert des Bildes -&gt; ergibt die obere Ebene</translation>
    </message>
    <message>
        <source>(0 black, 255 white)</source>
        <translation>(0 schwarz, 255 weiß)</translation>
    </message>
    <message>
        <source>(0 black, %1 white)</source>
        <translation>(0 schwarz, %1 weiß)</translation>
    </message>
    <message>
        <source>(0 lowest, %1 highest)</source>
        <translation>(0 am tiefsten, %1 am höchsten)</translation>
    </message>
    <message>
        <source>Elevation</source>
        <translation>Höhen</translation>
    </message>
    <message>
        <source>Lowest and highest height of the elevation grid, in its own unit</source>
        <translation>Niedrigste und höchste Höhe des Höhenrasters, in seiner eigenen Einheit</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Maßstab</translation>
    </message>
    <message>
        <source>Scale of the relief to the ground at the chosen width</source>
        <translation>Maßstab des Reliefs zum Gelände bei der gewählten Breite</translation>
    </message>
    <message>
        <source>Number of gray levels or brightness values</source>
        <translation>Anzahl der Graustufen oder Helligkeitswerte</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>colorful, grayscale or b/w image</source>
        <translation>farbiges, Graustufen- oder Schwarzweißbild</translation>
    </message>
    <message>
        <source>Edgecolor</source>
        <translation>Randfarbe</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>sets all the edge pixels on the darkest color for straight edge</source>
        <translation>setzt alle Randpixel auf die dunkelste Farbe für einen geraden Rand</translation>
    </message>
    <message>
        <source>Bright</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>sets all edge pixels to the brightest color for straight edge</source>
        <translation>setzt alle Randpixel auf die hellste Farbe für einen geraden Rand</translation>
    </message>
    <message>
        <source>3D Area</source>
        <translation>3D-Fläche</translation>
    </message>
    <message>
        <source>Brightness to Z</source>
        <translation>Helligkeit nach Z</translation>
    </message>
    <message>
        <source>Dark pixels shown greater Z values than bright pixels</source>
        <translation>Dunkle Pixel ergeben größere Z-Werte als helle Pixel</translation>
    </message>
    <message>
        <source>Dark pixels give smaller Z values than bright pixels</source>
        <translation>Dunkle Pixel ergeben kleinere Z-Werte als helle Pixel</translation>
    </message>
    <message>
        <source>Ignore white pixel</source>
        <translation>Weiß ignorieren</translation>
    </message>
    <message>
        <source>white pixels generate no 3D face</source>
        <translation>weiße Pixel erzeugen keine 3D-Fläche</translation>
    </message>
    <message>
        <source>Cube</source>
        <translation>Würfel</translation>
    </message>
    <message>
        <source>also created an enclosing cube</source>
        <translation>erzeugt zusätzlich einen umschließenden Würfel</translation>
    </message>
    <message>
        <source>Embossed</source>
        <translation>Erhaben</translation>
    </message>
    <message>
        <source>Creates the faces recessed or embossed in the cube</source>
        <translation>Erzeugt die Flächen vertieft oder erhaben im Würfel</translation>
    </message>
    <message>
        <source>Digits in the IGES file, and places in STL</source>
        <translation>Nachkommastellen in der IGES- und in der STL-Datei</translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation>Stellen</translation>
    </message>
    <message>
        <source>Optimisation</source>
        <translation>Optimierung</translation>
    </message>
    <message>
        <source>is only useful when the same color space as time-consuming</source>
        <translation>lohnt sich nur bei großen gleichfarbigen Flächen, da zeitaufwendig</translation>
    </message>
    <message>
        <source>Squares (unopt.)</source>
        <translation>Vierecke (unopt.)</translation>
    </message>
    <message>
        <source>Number of 3D rectangles, twice as many triangles in STL; optimization does not take into account</source>
        <translation>Anzahl der 3D-Vierecke, in STL doppelt so viele Dreiecke; die Optimierung ist nicht berücksichtigt</translation>
    </message>
    <message>
        <source>Resolution XY</source>
        <translation>Auflösung XY</translation>
    </message>
    <message>
        <source>smallest X and Y dimensions of a single 3D surface</source>
        <translation>kleinste X- und Y-Abmessung einer einzelnen 3D-Fläche</translation>
    </message>
    <message>
        <source>Resolution Z</source>
        <translation>Auflösung Z</translation>
    </message>
    <message>
        <source>smallest Z dimension of a single 3D surface</source>
        <translation>kleinste Z-Abmessung einer einzelnen 3D-Fläche</translation>
    </message>
    <message>
        <source>3D Dimensions</source>
        <translation>3D-Abmessungen</translation>
    </message>
    <message>
        <source>Maximum depth in Z direction of the 3D surfaces</source>
        <translation>Größte Tiefe der 3D-Flächen in Z-Richtung</translation>
    </message>
    <message>
        <source>Border width (all sides)</source>
        <translation>Randbreite (alle Seiten)</translation>
    </message>
    <message>
        <source>Total depth|must be larger than the relief depth</source>
        <translation>Gesamttiefe|muss größer sein als die Relieftiefe</translation>
    </message>
    <message>
        <source>Width of the whole relief</source>
        <translation>Breite des ganzen Reliefs</translation>
    </message>
    <message>
        <source>calculated height from width with aspect ratio</source>
        <translation>aus der Breite und dem Seitenverhältnis berechnete Höhe</translation>
    </message>
    <message>
        <source>All data in</source>
        <translation>Alle Angaben in</translation>
    </message>
    <message>
        <source>inch</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <source>Only important for IGES; STL doesn&apos;t use units</source>
        <translation>Nur für IGES wichtig; STL kennt keine Einheiten</translation>
    </message>
    <message>
        <source>Set edgecolor!</source>
        <translation>Randfarbe setzen!</translation>
    </message>
    <message>
        <source>If necessary, set a one pixel wide edge in the image to get even edge</source>
        <translation>Bei Bedarf einen ein Pixel breiten Rand im Bild setzen, um einen ebenen Rand zu erhalten</translation>
    </message>
    <message>
        <source>%1: the picture is too large for the memory available.</source>
        <translation>%1: Das Bild ist zu groß für den verfügbaren Speicher.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Color image</source>
        <translation>Farbbild</translation>
    </message>
    <message>
        <source>Color image converted in grayscale</source>
        <translation>Farbbild in Graustufen umgewandelt</translation>
    </message>
    <message>
        <source>Black/white</source>
        <translation>Schwarzweiß</translation>
    </message>
    <message>
        <source>File %1 loaded</source>
        <translation>Datei %1 geladen</translation>
    </message>
    <message>
        <source>Preview grayscale image</source>
        <translation>Vorschau Graustufenbild</translation>
    </message>
    <message>
        <source>Edgecolor changed</source>
        <translation>Randfarbe geändert</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>The file %1 no longer exists. Remove it from the list?</source>
        <translation>Die Datei %1 gibt es nicht mehr. Soll sie aus der Liste entfernt werden?</translation>
    </message>
    <message>
        <source>File %1 saved with %2 surfaces</source>
        <translation>Datei %1 mit %2 Flächen gespeichert</translation>
    </message>
    <message>
        <source> of %1 not opt. surfaces = %2 % reduction</source>
        <translation> von %1 nicht opt. Flächen = %2 % Einsparung</translation>
    </message>
    <message>
        <source>%1: not enough memory to save this relief</source>
        <translation>%1: nicht genug Arbeitsspeicher, um dieses Relief zu speichern</translation>
    </message>
    <message>
        <source>The picture is too large for a 3D preview with the memory available.</source>
        <translation>Das Bild ist für eine 3D-Vorschau mit dem verfügbaren Arbeitsspeicher zu groß.</translation>
    </message>
    <message>
        <source>%1 surfaces are more than one %4 file can hold with %2 decimals (about %3). Turn on optimisation, use a smaller picture or fewer decimals, or save as STL.</source>
        <translation>%1 Flächen sind mehr, als eine %4-Datei mit %2 Nachkommastellen fassen kann (etwa %3). Optimierung einschalten, ein kleineres Bild oder weniger Nachkommastellen wählen oder als STL speichern.</translation>
    </message>
    <message>
        <source>The relief would have no surfaces: the picture must be at least 2×2 pixels, or the box must be on.</source>
        <translation>Das Relief hätte keine Flächen: Das Bild muss mindestens 2×2 Pixel groß sein, oder der Würfel muss eingeschaltet sein.</translation>
    </message>
    <message>
        <source>Saving cancelled: %1 was not changed.</source>
        <translation>Speichern abgebrochen: %1 wurde nicht verändert.</translation>
    </message>
    <message>
        <source>Saving cancelled: %1 was not written.</source>
        <translation>Speichern abgebrochen: %1 wurde nicht geschrieben.</translation>
    </message>
    <message>
        <source>Watertight solid</source>
        <translation>Wasserdichter Körper</translation>
    </message>
    <message>
        <source>a closed solid that slicers take as it is: walls and bottom join every edge corner of the relief, white holes go through</source>
        <translation>ein geschlossener Körper, den Slicer unverändert übernehmen: Wände und Boden schließen an jede Randecke des Reliefs an, weiße Löcher gehen hindurch</translation>
    </message>
    <message>
        <source>Triangles</source>
        <translation>Dreiecke</translation>
    </message>
    <message>
        <source>Number of triangles in an STL, 3MF or OBJ file with the chosen settings</source>
        <translation>Anzahl der Dreiecke in einer STL-, 3MF- oder OBJ-Datei mit den gewählten Einstellungen</translation>
    </message>
    <message>
        <source>File %1 saved with %2 triangles</source>
        <translation>Datei %1 mit %2 Dreiecken gespeichert</translation>
    </message>
    <message>
        <source>; the check could not read it: %1</source>
        <translation>; die Prüfung konnte sie nicht lesen: %1</translation>
    </message>
    <message>
        <source>; the check found it NOT watertight: %1 open, %2 non-manifold, %3 flipped edges, %4 degenerate triangles</source>
        <translation>; die Prüfung fand sie NICHT wasserdicht: %1 offene, %2 mehrfach genutzte, %3 verdrehte Kanten, %4 entartete Dreiecke</translation>
    </message>
    <message>
        <source>; checked: the solid is watertight, volume %1 %2</source>
        <translation>; geprüft: der Körper ist wasserdicht, Volumen %1 %2</translation>
    </message>
    <message>
        <source>With a watertight solid: exact merging, the top as few triangles as keep every pixel centre at its height</source>
        <translation>Beim wasserdichten Körper: exaktes Zusammenfassen, die Oberseite aus so wenigen Dreiecken, wie nötig sind, um jeden Pixelmittelpunkt auf seiner Höhe zu halten</translation>
    </message>
    <message>
        <source>computing…</source>
        <translation>wird berechnet…</translation>
    </message>
    <message>
        <source>Simplify</source>
        <translation>Vereinfachen</translation>
    </message>
    <message>
        <source>the solid&apos;s top as few triangles as keep every pixel centre within the largest error of its height</source>
        <translation>die Oberseite des Körpers aus so wenigen Dreiecken, wie nötig sind, um jeden Pixelmittelpunkt innerhalb des größten Fehlers an seiner Höhe zu halten</translation>
    </message>
    <message>
        <source>largest vertical distance of a pixel centre from the simplified top; 0 keeps every height exactly</source>
        <translation>größter senkrechter Abstand eines Pixelmittelpunkts von der vereinfachten Oberseite; 0 hält jede Höhe genau</translation>
    </message>
    <message>
        <source>Max. error</source>
        <translation>Max. Fehler</translation>
    </message>
    <message>
        <source>, max. error reached %1 %2</source>
        <translation>, erreichter max. Fehler %1 %2</translation>
    </message>
    <message>
        <source>calculate the 3D areas and save them as %1</source>
        <translation>berechnet die 3D-Flächen und speichert sie als %1</translation>
    </message>
    <message>
        <source>Pixels of the prepared picture the relief is made of, across and down</source>
        <translation>Pixel des aufbereiteten Bildes, aus denen das Relief entsteht, quer und hoch</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Raster</translation>
    </message>
    <message>
        <source>Preparation</source>
        <translation>Aufbereitung</translation>
    </message>
    <message>
        <source>resamples the picture: pixel centres a pitch apart in the model, or its longer side a number of pixels</source>
        <translation>rastert das Bild um: Pixelmitten im Modell einen Rasterabstand voneinander, oder seine längere Seite eine Anzahl Pixel</translation>
    </message>
    <message>
        <source>Resample</source>
        <translation>Umrastern</translation>
    </message>
    <message>
        <source>none</source>
        <translation>nicht</translation>
    </message>
    <message>
        <source>pitch</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <source>largest side</source>
        <translation>längste Seite</translation>
    </message>
    <message>
        <source>distance of the pixel centres in the model</source>
        <translation>Abstand der Pixelmitten im Modell</translation>
    </message>
    <message>
        <source>pixels of the picture&apos;s longer side</source>
        <translation>Pixel der längeren Seite des Bildes</translation>
    </message>
    <message>
        <source>blurs the heights with a Gaussian of this sigma in pixels; 0 leaves them</source>
        <translation>zeichnet die Höhen mit einem Gauß-Filter dieses Sigmas in Pixeln weich; 0 lässt sie</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Glätten</translation>
    </message>
    <message>
        <source>De-terrace</source>
        <translation>Entstufen</translation>
    </message>
    <message>
        <source>turns the steps of few gray levels into slopes, moving no pixel by more than half a level</source>
        <translation>macht die Stufen weniger Graustufen zu Schrägen und verschiebt kein Pixel um mehr als eine halbe Stufe</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Umkehren</translation>
    </message>
    <message>
        <source>turns the heights upside down</source>
        <translation>stellt die Höhen auf den Kopf</translation>
    </message>
    <message>
        <source>Levels</source>
        <translation>Tonwerte</translation>
    </message>
    <message>
        <source>the shares of the gray range that become the lowest and the highest height</source>
        <translation>die Anteile des Grauumfangs, die zur niedrigsten und zur höchsten Höhe werden</translation>
    </message>
    <message>
        <source>share of the gray range that becomes the lowest height</source>
        <translation>Anteil des Grauumfangs, der zur niedrigsten Höhe wird</translation>
    </message>
    <message>
        <source>share of the gray range that becomes the highest height</source>
        <translation>Anteil des Grauumfangs, der zur höchsten Höhe wird</translation>
    </message>
    <message>
        <source>above 1 raises the middle heights, below 1 lowers them</source>
        <translation>über 1 hebt die mittleren Höhen an, unter 1 senkt sie</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>%1: the prepared picture is too large for the memory available.</source>
        <translation>%1: das aufbereitete Bild ist zu groß für den verfügbaren Speicher.</translation>
    </message>
    <message>
        <source>Preparing the picture: computing…</source>
        <translation>Das Bild wird aufbereitet…</translation>
    </message>
    <message>
        <source>&amp;Backlit view...</source>
        <translation>&amp;Durchlicht-Ansicht...</translation>
    </message>
    <message>
        <source>shows what the lithophane will look like with a light behind it</source>
        <translation>zeigt, wie die Lithophanie mit Licht dahinter aussehen wird</translation>
    </message>
    <message>
        <source>Lithophane</source>
        <translation>Lithophanie</translation>
    </message>
    <message>
        <source>a thin plate to be lit from behind instead of the relief: bright pixels thin, dark ones thick</source>
        <translation>eine dünne Platte, von hinten beleuchtet, statt des Reliefs: helle Pixel dünn, dunkle dick</translation>
    </message>
    <message>
        <source>flat, bent round part of a circle, or a whole cylinder for a lamp</source>
        <translation>flach, um einen Teil eines Kreises gebogen oder ein ganzer Zylinder für eine Lampe</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>flat</source>
        <translation>flach</translation>
    </message>
    <message>
        <source>arc</source>
        <translation>Bogen</translation>
    </message>
    <message>
        <source>cylinder</source>
        <translation>Zylinder</translation>
    </message>
    <message>
        <source>the angle the arc spans, frame included</source>
        <translation>der Winkel, den der Bogen überspannt, mit Rahmen</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Winkel</translation>
    </message>
    <message>
        <source>Picture inside</source>
        <translation>Bild innen</translation>
    </message>
    <message>
        <source>the picture on the inner side of the arc or cylinder</source>
        <translation>das Bild auf der Innenseite des Bogens oder Zylinders</translation>
    </message>
    <message>
        <source>the plate&apos;s thickness under white and under black</source>
        <translation>die Dicke der Platte unter Weiß und unter Schwarz</translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>Dicke</translation>
    </message>
    <message>
        <source>thickness under white</source>
        <translation>Dicke unter Weiß</translation>
    </message>
    <message>
        <source>thickness under black</source>
        <translation>Dicke unter Schwarz</translation>
    </message>
    <message>
        <source>linear: thickness in step with the gray; light-true: the light let through matches the picture&apos;s brightness</source>
        <translation>linear: Dicke im Gleichschritt mit dem Grau; lichtecht: das durchgelassene Licht entspricht der Helligkeit des Bildes</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Licht</translation>
    </message>
    <message>
        <source>linear</source>
        <translation>linear</translation>
    </message>
    <message>
        <source>light-true</source>
        <translation>lichtecht</translation>
    </message>
    <message>
        <source>share of the light 1 mm of the material lets through</source>
        <translation>Anteil des Lichts, den 1 mm des Materials durchlässt</translation>
    </message>
    <message>
        <source>Transmittance</source>
        <translation>Durchlässigkeit</translation>
    </message>
    <message>
        <source>width and thickness of the frame round the picture; width 0: no frame</source>
        <translation>Breite und Dicke des Rahmens um das Bild; Breite 0: kein Rahmen</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>Rahmen</translation>
    </message>
    <message>
        <source>width of the frame; 0: none</source>
        <translation>Breite des Rahmens; 0: keiner</translation>
    </message>
    <message>
        <source>thickness of the frame</source>
        <translation>Dicke des Rahmens</translation>
    </message>
    <message>
        <source>auto</source>
        <translation>auto</translation>
    </message>
    <message>
        <source>the lithophane&apos;s extent across, up and deep</source>
        <translation>die Ausdehnung der Lithophanie quer, hoch und tief</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>the thinnest and the thickest part under the picture</source>
        <translation>die dünnste und die dickste Stelle unter dem Bild</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Backlit view...</source>
        <translation>Durchlicht-Ansicht...</translation>
    </message>
    <message>
        <source>The thinnest part lets through %1 times the light of the thickest.</source>
        <translation>Die dünnste Stelle lässt %1-mal so viel Licht durch wie die dickste.</translation>
    </message>
    <message>
        <source>the picture&apos;s width on the plate&apos;s surface, frame not included</source>
        <translation>die Breite des Bildes auf der Oberfläche der Platte, ohne Rahmen</translation>
    </message>
    <message>
        <source>Calibration &amp;wedge...</source>
        <translation>Kalibrier&amp;keil...</translation>
    </message>
    <message>
        <source>saves a test print of steps from the thinnest to the thickest thickness, to measure how much light the material lets through</source>
        <translation>speichert einen Probedruck aus Stufen von der dünnsten bis zur dicksten Dicke, um zu messen, wie viel Licht das Material durchlässt</translation>
    </message>
    <message>
        <source>&amp;Calibrate from photo...</source>
        <translation>Aus Foto &amp;kalibrieren...</translation>
    </message>
    <message>
        <source>reads a photo of the printed wedge against the light and sets the lithophane&apos;s transmittance from it</source>
        <translation>liest ein Foto des gedruckten Keils gegen das Licht und setzt daraus die Durchlässigkeit der Lithophanie</translation>
    </message>
    <message>
        <source>File %1 saved as a calibration wedge of %2 steps, %3 to %4 mm thick</source>
        <translation>Datei %1 als Kalibrierkeil aus %2 Stufen gespeichert, %3 bis %4 mm dick</translation>
    </message>
    <message>
        <source>Calibrated from %1: 1 mm lets through %2 of the light (%3 steps, residual %4); light-true lithophanes use it</source>
        <translation>Kalibriert aus %1: 1 mm lässt %2 des Lichts durch (%3 Stufen, Restfehler %4); lichtechte Lithophanien verwenden den Wert</translation>
    </message>
    <message>
        <source>height of the plain bands above and below the picture; auto: the frame&apos;s width</source>
        <translation>Höhe der glatten Bänder über und unter dem Bild; auto: die Breite des Rahmens</translation>
    </message>
    <message>
        <source>Bands</source>
        <translation>Bänder</translation>
    </message>
    <message>
        <source>radius of the frame&apos;s rounded corners; 0: square</source>
        <translation>Radius der abgerundeten Ecken des Rahmens; 0: eckig</translation>
    </message>
    <message>
        <source>Corners</source>
        <translation>Ecken</translation>
    </message>
    <message>
        <source>Stand</source>
        <translation>Ständer</translation>
    </message>
    <message>
        <source>a foot along the lower edge, so the panel stands upright</source>
        <translation>ein Fuß an der Unterkante, damit die Platte aufrecht steht</translation>
    </message>
    <message>
        <source>Hanger</source>
        <translation>Aufhänger</translation>
    </message>
    <message>
        <source>a tab with a hole at the top, to hang the panel from a nail</source>
        <translation>eine Lasche mit Loch oben, um die Platte an einen Nagel zu hängen</translation>
    </message>
    <message>
        <source>; saved as the light profile %1</source>
        <translation>; als Lichtprofil %1 gespeichert</translation>
    </message>
    <message>
        <source>Light profile</source>
        <translation>Lichtprofil</translation>
    </message>
    <message>
        <source>Keep the measurement as a light profile for korvante-cli --profile, named:</source>
        <translation>Die Messung als Lichtprofil für korvante-cli --profile behalten, unter dem Namen:</translation>
    </message>
    <message>
        <source>A light profile&apos;s name is letters, digits, &apos;-&apos;, &apos;_&apos; and &apos;.&apos; (not first), at most %1 long, not &apos;%2&apos;.</source>
        <translation>Der Name eines Lichtprofils besteht aus Buchstaben, Ziffern, &apos;-&apos;, &apos;_&apos; und &apos;.&apos; (nicht am Anfang), höchstens %1 Zeichen, nicht &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>The light profile cannot be saved: %1</source>
        <translation>Das Lichtprofil kann nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>as few triangles as keep every pixel centre&apos;s thickness within the largest error</source>
        <translation>so wenige Dreiecke, wie nötig sind, um die Dicke jedes Pixelmittelpunkts innerhalb des größten Fehlers zu halten</translation>
    </message>
    <message>
        <source>largest distance of a pixel centre&apos;s thickness from the simplified plate</source>
        <translation>größter Abstand der Dicke eines Pixelmittelpunkts von der vereinfachten Platte</translation>
    </message>
</context>
<context>
    <name>korvante::PreviewWindow</name>
    <message>
        <source>3D Preview - Mousebutton left: rotate; right: pan; middle: zoom</source>
        <translation>3D-Vorschau - Maustaste links: drehen; rechts: verschieben; Mitte: zoomen</translation>
    </message>
    <message>
        <source>Mousebutton drag: left: rotate; right: pan;middle: zoom;doubleclick: defaultview</source>
        <translation>Ziehen mit Maustaste: links: drehen; rechts: verschieben; Mitte: zoomen; Doppelklick: Standardansicht</translation>
    </message>
    <message>
        <source>Solid</source>
        <translation>Körper</translation>
    </message>
    <message>
        <source>change between wire mesh and shaded solid </source>
        <translation>wechselt zwischen Drahtgitter und schattiertem Körper</translation>
    </message>
    <message>
        <source>Simulate transparency</source>
        <translation>Transparenz simulieren</translation>
    </message>
    <message>
        <source>Change brightness for depth simulation</source>
        <translation>ändert die Helligkeit zur Tiefendarstellung</translation>
    </message>
    <message>
        <source>Perspective</source>
        <translation>Perspektive</translation>
    </message>
    <message>
        <source>Change between orthogonal and perspective representation</source>
        <translation>wechselt zwischen orthogonaler und perspektivischer Darstellung</translation>
    </message>
</context>
<context>
    <name>korvante::Problem</name>
    <message>
        <source>no file name was given</source>
        <translation>es wurde kein Dateiname angegeben</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>die Datei existiert nicht</translation>
    </message>
    <message>
        <source>it is a folder, not a picture file</source>
        <translation>das ist ein Ordner, keine Bilddatei</translation>
    </message>
    <message>
        <source>the file cannot be opened</source>
        <translation>die Datei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>die Datei ist leer</translation>
    </message>
    <message>
        <source>its header announces an impossible size of %1 x %2 pixels</source>
        <translation>ihr Kopf nennt eine unmögliche Größe von %1 x %2 Pixeln</translation>
    </message>
    <message>
        <source>its size of %1 x %2 pixels is too large (at most 65535 pixels a side and 1073741824 pixels in all)</source>
        <translation>ihre Größe von %1 x %2 Pixeln ist zu groß (höchstens 65535 Pixel je Seite und 1073741824 Pixel insgesamt)</translation>
    </message>
    <message>
        <source>the BMP file is truncated inside its header</source>
        <translation>die BMP-Datei endet mitten in ihrem Kopf</translation>
    </message>
    <message>
        <source>the BMP header has an unknown layout (size %1)</source>
        <translation>der BMP-Kopf hat einen unbekannten Aufbau (Größe %1)</translation>
    </message>
    <message>
        <source>the BMP file is truncated before its pixel data</source>
        <translation>die BMP-Datei endet vor ihren Bilddaten</translation>
    </message>
    <message>
        <source>the BMP file is truncated inside its pixel data</source>
        <translation>die BMP-Datei endet mitten in ihren Bilddaten</translation>
    </message>
    <message>
        <source>the JPEG uses an unknown colour space with %1 components</source>
        <translation>das JPEG verwendet einen unbekannten Farbraum mit %1 Komponenten</translation>
    </message>
    <message>
        <source>the JPEG decoder delivered %1 components instead of %2</source>
        <translation>der JPEG-Decoder lieferte %1 statt %2 Komponenten</translation>
    </message>
    <message>
        <source>the JPEG decoder stopped at line %1</source>
        <translation>der JPEG-Decoder brach bei Zeile %1 ab</translation>
    </message>
    <message>
        <source>the %1 header cannot be read (%2)</source>
        <translation>der %1-Kopf kann nicht gelesen werden (%2)</translation>
    </message>
    <message>
        <source>the %1 data cannot be decoded (%2)</source>
        <translation>die %1-Daten können nicht entschlüsselt werden (%2)</translation>
    </message>
    <message>
        <source>cannot create the file</source>
        <translation>die Datei kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>not a regular file; give the name of a file to write</source>
        <translation>keine gewöhnliche Datei; geben Sie den Namen einer Datei zum Schreiben an</translation>
    </message>
    <message>
        <source>write error</source>
        <translation>Schreibfehler</translation>
    </message>
    <message>
        <source>cannot replace the file</source>
        <translation>die Datei kann nicht ersetzt werden</translation>
    </message>
    <message>
        <source>no folder for temporary files</source>
        <translation>kein Ordner für temporäre Dateien</translation>
    </message>
    <message>
        <source>cannot create a temporary file in %1</source>
        <translation>in %1 kann keine temporäre Datei angelegt werden</translation>
    </message>
    <message>
        <source>write error in the temporary file %1</source>
        <translation>Schreibfehler in der temporären Datei %1</translation>
    </message>
    <message>
        <source>read error in the temporary file %1</source>
        <translation>Lesefehler in der temporären Datei %1</translation>
    </message>
    <message>
        <source>the file names are too long for an IGES file</source>
        <translation>die Dateinamen sind für eine IGES-Datei zu lang</translation>
    </message>
    <message>
        <source>the relief has too many surfaces for IGES (%1 surfaces would pass the %2 lines a section may have). Turn on optimisation, use a smaller picture, or save as STL.</source>
        <translation>das Relief hat zu viele Flächen für IGES (%1 Flächen würden die %2 Zeilen überschreiten, die ein Abschnitt haben darf). Schalten Sie die Optimierung ein, nehmen Sie ein kleineres Bild oder speichern Sie als STL.</translation>
    </message>
    <message>
        <source>the relief has too many surfaces for IGES (a section of the file would pass %1 lines). Turn on optimisation, use a smaller picture, or save as STL.</source>
        <translation>das Relief hat zu viele Flächen für IGES (ein Abschnitt der Datei würde %1 Zeilen überschreiten). Schalten Sie die Optimierung ein, nehmen Sie ein kleineres Bild oder speichern Sie als STL.</translation>
    </message>
    <message>
        <source>%1 triangles are more than a binary STL file can count (4294967295); save as STL ASCII instead</source>
        <translation>%1 Dreiecke sind mehr, als eine binäre STL-Datei zählen kann (4294967295); speichern Sie stattdessen als STL ASCII</translation>
    </message>
    <message>
        <source>the date %1 cannot be written into an IGES file</source>
        <translation>das Datum %1 kann nicht in eine IGES-Datei geschrieben werden</translation>
    </message>
    <message>
        <source>cannot write the file</source>
        <translation>die Datei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>cannot follow the symbolic link</source>
        <translation>dem symbolischen Link kann nicht gefolgt werden</translation>
    </message>
    <message>
        <source>is the picture %1; writing the model there would destroy it, choose another name</source>
        <translation>ist das Bild %1; das Modell dorthin zu schreiben, würde es zerstören, wählen Sie einen anderen Namen</translation>
    </message>
    <message>
        <source>the relief would have no surfaces: the picture must be at least 2x2 pixels, or the box must be on</source>
        <translation>das Relief hätte keine Flächen: das Bild muss mindestens 2x2 Pixel groß sein, oder der Würfel muss eingeschaltet sein</translation>
    </message>
    <message>
        <source>the relief has no surfaces: every pixel is white and white is left out; keep white or turn the box on</source>
        <translation>das Relief hat keine Flächen: jedes Pixel ist weiß, und Weiß wird ausgelassen; behalten Sie Weiß oder schalten Sie den Würfel ein</translation>
    </message>
    <message>
        <source>%1</source>
        <translation>Fehler im Programm: %1</translation>
    </message>
    <message>
        <source>it is not a regular file (a pipe, device or socket); only picture files can be opened</source>
        <translation>das ist keine gewöhnliche Datei (eine Pipe, ein Gerät oder ein Socket); nur Bilddateien können geöffnet werden</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>die Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the picture read from a pipe is larger than 1 GB; save it as a file first</source>
        <translation>das aus einer Pipe gelesene Bild ist größer als 1 GB; speichern Sie es zuerst als Datei</translation>
    </message>
    <message>
        <source>the BMP file is truncated inside its palette</source>
        <translation>die BMP-Datei endet mitten in ihrer Farbpalette</translation>
    </message>
    <message>
        <source>JPEG-compressed BMP pictures are not supported</source>
        <translation>JPEG-komprimierte BMP-Bilder werden nicht unterstützt</translation>
    </message>
    <message>
        <source>PNG-compressed BMP pictures are not supported</source>
        <translation>PNG-komprimierte BMP-Bilder werden nicht unterstützt</translation>
    </message>
    <message>
        <source>OS/2 Huffman or RLE24-compressed BMP pictures are not supported</source>
        <translation>mit OS/2-Huffman oder RLE24 komprimierte BMP-Bilder werden nicht unterstützt</translation>
    </message>
    <message>
        <source>BMP compression type %1 is not supported</source>
        <translation>der BMP-Kompressionstyp %1 wird nicht unterstützt</translation>
    </message>
    <message>
        <source>BMP pictures with %1 bits a pixel are not supported (only 1, 4, 8, 16, 24 and 32)</source>
        <translation>BMP-Bilder mit %1 Bit je Pixel werden nicht unterstützt (nur 1, 4, 8, 16, 24 und 32)</translation>
    </message>
    <message>
        <source>the BMP header is damaged (run-length coding with %1 bits a pixel)</source>
        <translation>der BMP-Kopf ist beschädigt (Lauflängenkodierung mit %1 Bit je Pixel)</translation>
    </message>
    <message>
        <source>the BMP header is damaged (a palette of %1 colours)</source>
        <translation>der BMP-Kopf ist beschädigt (eine Farbpalette mit %1 Farben)</translation>
    </message>
    <message>
        <source>the JPEG data cannot be decoded (the arithmetic-coded data ends before the picture is complete)</source>
        <translation>die JPEG-Daten können nicht entschlüsselt werden (die arithmetisch kodierten Daten enden, bevor das Bild vollständig ist)</translation>
    </message>
    <message>
        <source>the progressive JPEG ends before its last scan (the picture would be blurred)</source>
        <translation>das progressive JPEG endet vor seinem letzten Durchlauf (das Bild wäre unscharf)</translation>
    </message>
    <message>
        <source>the PNG data cannot be decoded (its chunk &quot;%1&quot; claims %2 bytes, more than the file holds: the file is cut short or damaged)</source>
        <translation>die PNG-Daten können nicht entschlüsselt werden (ihr Block „%1“ gibt %2 Bytes an, mehr als die Datei enthält: die Datei ist abgeschnitten oder beschädigt)</translation>
    </message>
    <message>
        <source>the PNG data cannot be decoded (unexpected row layout)</source>
        <translation>die PNG-Daten können nicht entschlüsselt werden (unerwarteter Zeilenaufbau)</translation>
    </message>
    <message>
        <source>no pixel holds a height to prepare: every pixel is left out</source>
        <translation>kein Pixel trägt eine Höhe, die sich aufbereiten ließe: jedes Pixel wird ausgelassen</translation>
    </message>
    <message>
        <source>resampling would make %1 x %2 pixels, more than 65535 a side or 1073741824 in all; choose a larger pitch or a smaller largest side</source>
        <translation>das Umrechnen ergäbe %1 x %2 Pixel, mehr als 65535 je Seite oder 1073741824 insgesamt; wählen Sie einen größeren Abstand oder eine kleinere längste Seite</translation>
    </message>
    <message>
        <source>cannot start the ZIP container (%1)</source>
        <translation>der ZIP-Container kann nicht begonnen werden (%1)</translation>
    </message>
    <message>
        <source>cannot add a file to the ZIP container (%1)</source>
        <translation>dem ZIP-Container kann keine Datei hinzugefügt werden (%1)</translation>
    </message>
    <message>
        <source>cannot date a file in the ZIP container (%1)</source>
        <translation>eine Datei im ZIP-Container kann nicht datiert werden (%1)</translation>
    </message>
    <message>
        <source>cannot write the ZIP container (%1)</source>
        <translation>der ZIP-Container kann nicht geschrieben werden (%1)</translation>
    </message>
    <message>
        <source>cannot start compressing the 3MF model (out of memory)</source>
        <translation>das Komprimieren des 3MF-Modells kann nicht beginnen (zu wenig Speicher)</translation>
    </message>
    <message>
        <source>cannot compress the 3MF model</source>
        <translation>das 3MF-Modell kann nicht komprimiert werden</translation>
    </message>
    <message>
        <source>cannot add the 3MF model to the ZIP container</source>
        <translation>das 3MF-Modell kann dem ZIP-Container nicht hinzugefügt werden</translation>
    </message>
    <message>
        <source>SOURCE_DATE_EPOCH must be a whole number of seconds since 1970, not &quot;%1&quot;</source>
        <translation>SOURCE_DATE_EPOCH muss eine ganze Zahl von Sekunden seit 1970 sein, nicht „%1“</translation>
    </message>
    <message>
        <source>even 9 decimals print different corners of the watertight solid alike; save it as STL binary instead</source>
        <translation>selbst mit 9 Nachkommastellen werden verschiedene Ecken des wasserdichten Körpers gleich geschrieben; speichern Sie ihn stattdessen als STL binär</translation>
    </message>
    <message>
        <source>with %1 decimals STL ASCII prints different corners of the watertight solid alike; at least %2 decimals are needed</source>
        <translation>mit %1 Nachkommastellen schreibt STL ASCII verschiedene Ecken des wasserdichten Körpers gleich; nötig sind mindestens %2 Nachkommastellen</translation>
    </message>
    <message>
        <source>a picture one pixel wide or high has no area for a watertight solid</source>
        <translation>ein Bild von einem Pixel Breite oder Höhe hat keine Fläche für einen wasserdichten Körper</translation>
    </message>
    <message>
        <source>a watertight solid cannot merge flat runs (the optimisation); turn it off</source>
        <translation>ein wasserdichter Körper kann ebene Streifen nicht zusammenfassen (die Optimierung); schalten Sie sie aus</translation>
    </message>
    <message>
        <source>every cell of the picture is white and left out, so the watertight solid would be empty</source>
        <translation>jede Zelle des Bildes ist weiß und wird ausgelassen, daher wäre der wasserdichte Körper leer</translation>
    </message>
    <message>
        <source>the watertight solid has no thickness under the relief&apos;s lowest point; raise the total depth</source>
        <translation>der wasserdichte Körper hat unter dem tiefsten Punkt des Reliefs keine Dicke; erhöhen Sie die Gesamttiefe</translation>
    </message>
    <message>
        <source>the watertight solid has no thickness under the relief&apos;s lowest point; raise the total depth above the relief depth</source>
        <translation>der wasserdichte Körper hat unter dem tiefsten Punkt des Reliefs keine Dicke; setzen Sie die Gesamttiefe über die Relieftiefe</translation>
    </message>
    <message>
        <source>the watertight solid has more vertices than a mesh can number (%1)</source>
        <translation>der wasserdichte Körper hat mehr Eckpunkte, als ein Netz nummerieren kann (%1)</translation>
    </message>
    <message>
        <source>the picture has too many pixels to simplify</source>
        <translation>das Bild hat zu viele Pixel, um es zu vereinfachen</translation>
    </message>
    <message>
        <source>the walls, ring and bottom of this solid alone need %1 triangles; a budget of %2 triangles leaves nothing for the relief</source>
        <translation>allein Wände, Ring und Boden dieses Körpers brauchen %1 Dreiecke; ein Budget von %2 Dreiecken lässt nichts für das Relief übrig</translation>
    </message>
    <message>
        <source>this solid needs at least %1 triangles to keep its edge; a budget of %2 triangles is too small</source>
        <translation>dieser Körper braucht mindestens %1 Dreiecke, um seinen Rand zu behalten; ein Budget von %2 Dreiecken ist zu klein</translation>
    </message>
    <message>
        <source>a picture one pixel wide or high has no area to fit a surface to</source>
        <translation>ein Bild von einem Pixel Breite oder Höhe hat keine Fläche, an die sich eine Fläche anpassen ließe</translation>
    </message>
    <message>
        <source>fitting a surface to a picture with left-out white or no-data cells is not possible yet</source>
        <translation>eine Fläche an ein Bild mit ausgelassenen weißen oder datenlosen Zellen anzupassen, ist noch nicht möglich</translation>
    </message>
    <message>
        <source>line %1: a coordinate is missing</source>
        <translation>Zeile %1: eine Koordinate fehlt</translation>
    </message>
    <message>
        <source>line %1: &quot;%2&quot; is not a number</source>
        <translation>Zeile %1: „%2“ ist keine Zahl</translation>
    </message>
    <message>
        <source>line %1: a vertex outside a facet</source>
        <translation>Zeile %1: ein Eckpunkt außerhalb einer Facette</translation>
    </message>
    <message>
        <source>line %1: a facet with more than three vertices</source>
        <translation>Zeile %1: eine Facette mit mehr als drei Eckpunkten</translation>
    </message>
    <message>
        <source>line %1: a facet with %2 vertices</source>
        <translation>Zeile %1: eine Facette mit %2 Eckpunkten</translation>
    </message>
    <message>
        <source>line %1: &quot;%2&quot; where an STL keyword belongs</source>
        <translation>Zeile %1: „%2“, wo ein STL-Schlüsselwort stehen muss</translation>
    </message>
    <message>
        <source>line %1: &quot;%2&quot; is not a vertex number</source>
        <translation>Zeile %1: „%2“ ist keine Eckpunktnummer</translation>
    </message>
    <message>
        <source>line %1: vertex %2 does not exist</source>
        <translation>Zeile %1: den Eckpunkt %2 gibt es nicht</translation>
    </message>
    <message>
        <source>line %1: a face with fewer than three vertices</source>
        <translation>Zeile %1: eine Fläche mit weniger als drei Eckpunkten</translation>
    </message>
    <message>
        <source>line %1: a vertex without a number in &quot;%2&quot;</source>
        <translation>Zeile %1: ein Eckpunkt ohne Zahl in „%2“</translation>
    </message>
    <message>
        <source>line %1: a triangle naming a vertex that does not exist</source>
        <translation>Zeile %1: ein Dreieck nennt einen Eckpunkt, den es nicht gibt</translation>
    </message>
    <message>
        <source>the file ends inside a facet</source>
        <translation>die Datei endet mitten in einer Facette</translation>
    </message>
    <message>
        <source>is too short for an STL file</source>
        <translation>ist zu kurz für eine STL-Datei</translation>
    </message>
    <message>
        <source>ends after %1 of its %2 triangles</source>
        <translation>endet nach %1 seiner %2 Dreiecke</translation>
    </message>
    <message>
        <source>out of memory reading the 3MF package</source>
        <translation>zu wenig Speicher beim Lesen des 3MF-Pakets</translation>
    </message>
    <message>
        <source>the 3MF package has no readable &quot;%1&quot; (%2)</source>
        <translation>das 3MF-Paket enthält kein lesbares „%1“ (%2)</translation>
    </message>
    <message>
        <source>cannot read &quot;%1&quot; in the 3MF package (%2)</source>
        <translation>„%1“ im 3MF-Paket kann nicht gelesen werden (%2)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not well-formed XML (line %2: %3)</source>
        <translation>„%1“ ist kein wohlgeformtes XML (Zeile %2: %3)</translation>
    </message>
    <message>
        <source>is a ZIP archive without a 3D model (no &quot;%1&quot;)</source>
        <translation>ist ein ZIP-Archiv ohne 3D-Modell (kein „%1“)</translation>
    </message>
    <message>
        <source>is not a readable 3MF package (%1)</source>
        <translation>ist kein lesbares 3MF-Paket (%1)</translation>
    </message>
    <message>
        <source>is empty</source>
        <translation>ist leer</translation>
    </message>
    <message>
        <source>is not an STL, 3MF or OBJ file</source>
        <translation>ist keine STL-, 3MF- oder OBJ-Datei</translation>
    </message>
    <message>
        <source>cannot read the file</source>
        <translation>die Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>is a folder, not a mesh file</source>
        <translation>ist ein Ordner, keine Netzdatei</translation>
    </message>
    <message>
        <source>cannot open the file</source>
        <translation>die Datei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>the mesh has more vertices than can be checked</source>
        <translation>das Netz hat mehr Eckpunkte, als geprüft werden können</translation>
    </message>
    <message>
        <source>Error initialising OpenGL</source>
        <translation>Fehler beim Initialisieren von OpenGL</translation>
    </message>
    <message>
        <source>a simplified relief is a triangle mesh, which %1 does not hold; save it in one of these formats: %2</source>
        <translation>ein vereinfachtes Relief ist ein Dreiecksnetz, das %1 nicht aufnehmen kann; speichern Sie es in einem dieser Formate: %2</translation>
    </message>
    <message>
        <source>the watertight solid is a triangle mesh, which %1 does not hold; save it in one of these formats: %2</source>
        <translation>der wasserdichte Körper ist ein Dreiecksnetz, das %1 nicht aufnehmen kann; speichern Sie ihn in einem dieser Formate: %2</translation>
    </message>
    <message>
        <source>line %1 is longer than %2 bytes, more than any mesh file needs</source>
        <translation>Zeile %1 ist länger als %2 Bytes, mehr als eine Netzdatei je braucht</translation>
    </message>
    <message>
        <source>&quot;%1&quot; in the 3MF package has a name, number or tag longer than %3 bytes at line %2, more than any model needs</source>
        <translation>&quot;%1&quot; im 3MF-Paket hat in Zeile %2 einen Namen, eine Zahl oder ein Tag länger als %3 Bytes, mehr als ein Modell je braucht</translation>
    </message>
    <message>
        <source>the 3MF package read from a pipe is larger than %1 bytes; save it as a file and check the file</source>
        <translation>das aus einer Pipe gelesene 3MF-Paket ist größer als %1 Bytes; speichern Sie es als Datei und prüfen Sie die Datei</translation>
    </message>
    <message>
        <source>there is not enough memory to check it</source>
        <translation>es ist nicht genug Speicher frei, um sie zu prüfen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; in the 3MF package unpacks to more than %2 bytes, far more than its packed size; no model is packed that tightly</source>
        <translation>&quot;%1&quot; im 3MF-Paket entpackt sich zu mehr als %2 Bytes, weit mehr als seine gepackte Größe; kein Modell lässt sich so dicht packen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; in the 3MF package nests elements more than %3 levels deep at line %2, deeper than any model</source>
        <translation>&quot;%1&quot; im 3MF-Paket verschachtelt Elemente in Zeile %2 mehr als %3 Ebenen tief, tiefer als jedes Modell</translation>
    </message>
    <message>
        <source>the file is not a BMP, JPEG, PNG or TIFF picture nor an ESRI ASCII grid</source>
        <translation>die Datei ist weder ein BMP-, JPEG-, PNG- oder TIFF-Bild noch ein ESRI-ASCII-Raster</translation>
    </message>
    <message>
        <source>TIFF pictures with %1 bits a sample of sample format %2 are not supported (only 8-, 16- and 32-bit integers and 32- and 64-bit floats)</source>
        <translation>TIFF-Bilder mit %1 Bit je Abtastwert im Abtastformat %2 werden nicht unterstützt (nur ganze Zahlen mit 8, 16 und 32 Bit und Gleitkommazahlen mit 32 und 64 Bit)</translation>
    </message>
    <message>
        <source>TIFF pictures of photometric interpretation %1 are not supported (only gray, RGB, palette and JPEG-compressed YCbCr)</source>
        <translation>TIFF-Bilder der fotometrischen Interpretation %1 werden nicht unterstützt (nur Grau, RGB, Palette und JPEG-komprimiertes YCbCr)</translation>
    </message>
    <message>
        <source>the TIFF picture has %1 samples a pixel, fewer than the %2 its colours need</source>
        <translation>das TIFF-Bild hat %1 Abtastwerte je Bildpunkt, weniger als die %2, die seine Farben brauchen</translation>
    </message>
    <message>
        <source>a strip or tile of the TIFF picture needs %1 bytes, more than the %2 bytes one may take; save it with smaller strips or tiles</source>
        <translation>ein Streifen oder eine Kachel des TIFF-Bilds braucht %1 Bytes, mehr als die %2 Bytes, die einer belegen darf; speichern Sie es mit kleineren Streifen oder Kacheln</translation>
    </message>
    <message>
        <source>the GeoTIFF pixel scale (tag 33550) is damaged: it must hold two positive numbers</source>
        <translation>der GeoTIFF-Pixelmaßstab (Tag 33550) ist beschädigt: er muss zwei positive Zahlen enthalten</translation>
    </message>
    <message>
        <source>the GeoTIFF no-data value (tag 42113) &quot;%1&quot; is not a number</source>
        <translation>der GeoTIFF-Wert für fehlende Daten (Tag 42113) „%1“ ist keine Zahl</translation>
    </message>
    <message>
        <source>line %1: &quot;%2&quot; is not a keyword of an ESRI ASCII grid header</source>
        <translation>Zeile %1: „%2“ ist kein Schlüsselwort eines ESRI-ASCII-Rasterkopfs</translation>
    </message>
    <message>
        <source>line %1: &quot;%3&quot; is no valid value for %2 in the ESRI ASCII grid header</source>
        <translation>Zeile %1: „%3“ ist kein gültiger Wert für %2 im Kopf des ESRI-ASCII-Rasters</translation>
    </message>
    <message>
        <source>the ESRI ASCII grid header has no %1</source>
        <translation>dem Kopf des ESRI-ASCII-Rasters fehlt %1</translation>
    </message>
    <message>
        <source>the cell size of the ESRI ASCII grid must be a positive number, not %1</source>
        <translation>die Zellengröße des ESRI-ASCII-Rasters muss eine positive Zahl sein, nicht %1</translation>
    </message>
    <message>
        <source>line %1: the height &quot;%2&quot; is not a number</source>
        <translation>Zeile %1: die Höhe „%2“ ist keine Zahl</translation>
    </message>
    <message>
        <source>the ESRI ASCII grid ends after %1 of its %2 heights</source>
        <translation>das ESRI-ASCII-Raster endet nach %1 seiner %2 Höhen</translation>
    </message>
    <message>
        <source>the ESRI ASCII grid holds more than the %1 heights its header announces (line %2)</source>
        <translation>das ESRI-ASCII-Raster enthält mehr als die %1 Höhen, die sein Kopf ankündigt (Zeile %2)</translation>
    </message>
    <message>
        <source>every cell of the grid is no-data; there is no height to model</source>
        <translation>jede Zelle des Rasters ist ohne Daten; es gibt keine Höhe für ein Modell</translation>
    </message>
    <message>
        <source>a lithophane is a triangle mesh, which %1 does not hold; save it in one of these formats: %2</source>
        <translation>eine Lithophanie ist ein Dreiecksnetz, das %1 nicht aufnehmen kann; speichern Sie sie in einem dieser Formate: %2</translation>
    </message>
    <message>
        <source>a lithophane of this shape needs a picture at least %1 pixels wide and 2 high</source>
        <translation>eine Lithophanie dieser Form braucht ein Bild von mindestens %1 Pixeln Breite und 2 Pixeln Höhe</translation>
    </message>
    <message>
        <source>the plate bends round a radius of %1, no more than the %2 of its thickest part inside it; widen the picture or choose a smaller angle</source>
        <translation>die Platte biegt sich um einen Radius von %1, nicht mehr als die %2 ihres dicksten Teils darin; verbreitern Sie das Bild oder wählen Sie einen kleineren Winkel</translation>
    </message>
    <message>
        <source>only %1 of the wedge&apos;s %3 steps show neither pure white nor pure black, and a fit needs %2; photograph it again with less or more light</source>
        <translation>nur %1 der %3 Stufen des Keils zeigen weder reines Weiß noch reines Schwarz, und eine Anpassung braucht %2; fotografieren Sie ihn noch einmal mit weniger oder mehr Licht</translation>
    </message>
    <message>
        <source>the steps do not grow darker with thickness; crop the photo to the wedge&apos;s steps, lit from behind</source>
        <translation>die Stufen werden mit der Dicke nicht dunkler; beschneiden Sie das Foto auf die Stufen des Keils, von hinten beleuchtet</translation>
    </message>
    <message>
        <source>a depth at true scale needs an elevation grid whose cell size is known in a unit of length (an ESRI ASCII grid, or a GeoTIFF with a pixel scale in a projected system)</source>
        <translation>eine maßstäbliche Tiefe braucht ein Höhenraster, dessen Zellengröße in einer Längeneinheit bekannt ist (ein ESRI-ASCII-Raster oder ein GeoTIFF mit Pixelmaßstab in einem projizierten System)</translation>
    </message>
    <message>
        <source>at %1 times true scale the relief depth would be %2 %3, outside %4..%5; choose another exaggeration or width</source>
        <translation>beim %1-fachen des wahren Maßstabs wäre die Relieftiefe %2 %3, außerhalb von %4..%5; wählen Sie eine andere Überhöhung oder Breite</translation>
    </message>
</context>
<context>
    <name>korvante::ProgressDialog</name>
    <message>
        <source>Processing</source>
        <translation>Verarbeitung</translation>
    </message>
    <message>
        <source>Computed Records: 0</source>
        <translation>Berechnete Zeilen: 0</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Computed records: %1 of %2</source>
        <translation>Berechnete Zeilen: %1 von %2</translation>
    </message>
    <message>
        <source>Computed surfaces: %3 of %4</source>
        <translation>Berechnete Flächen: %3 von %4</translation>
    </message>
    <message>
        <source>Duration: %5</source>
        <translation>Dauer: %5</translation>
    </message>
</context>
<context>
    <name>korvante::SettingsNote</name>
    <message>
        <source>the total depth is raised to %1, the relief depth, so that the base stays below the relief</source>
        <translation>die Gesamttiefe wird auf %1 angehoben, die Relieftiefe, damit der Boden unter dem Relief bleibt</translation>
    </message>
    <message>
        <source>the largest error is lowered to %1, the relief depth: no pixel centre can lie farther from the top</source>
        <translation>der maximale Fehler wird auf %1 gesenkt, die Relieftiefe: kein Pixelmittelpunkt kann weiter von der Oberfläche entfernt liegen</translation>
    </message>
    <message>
        <source>simplify applies to the watertight solid only; without it the relief is not simplified</source>
        <translation>Vereinfachen gilt nur für den wasserdichten Körper; ohne ihn wird das Relief nicht vereinfacht</translation>
    </message>
    <message>
        <source>with the watertight solid the optimisation merges exactly planar areas of its top (a largest error of 0)</source>
        <translation>beim wasserdichten Körper fasst die Optimierung genau ebene Flächen seiner Oberseite zusammen (ein maximaler Fehler von 0)</translation>
    </message>
    <message>
        <source>a largest error takes the place of the optimisation</source>
        <translation>ein maximaler Fehler tritt an die Stelle der Optimierung</translation>
    </message>
    <message>
        <source>the thickest thickness is raised to %1, the thinnest</source>
        <translation>die größte Dicke wird auf %1 angehoben, die kleinste</translation>
    </message>
    <message>
        <source>the frame thickness is raised to %1, the thickest: a frame between the thinnest and the thickest would cross the picture&apos;s edge</source>
        <translation>die Rahmendicke wird auf %1 angehoben, die größte Dicke: ein Rahmen zwischen der kleinsten und der größten Dicke würde den Bildrand kreuzen</translation>
    </message>
    <message>
        <source>a lithophane keeps the thickness of every pixel unless a largest error is given for it; the triangle budget does not apply to it</source>
        <translation>ein Lithophan behält die Dicke jedes Bildpunkts, solange für es kein maximaler Fehler angegeben ist; die Dreieckszahl gilt für es nicht</translation>
    </message>
    <message>
        <source>a lithophane takes no triangle budget; it is simplified by the largest error alone</source>
        <translation>ein Lithophan nimmt keine Dreieckszahl an; es wird allein nach dem maximalen Fehler vereinfacht</translation>
    </message>
</context>
<context>
    <name>korvante::TipsWindow</name>
    <message>
        <source>Tips</source>
        <translation>Hinweise</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Function:</source>
        <translation>Funktion:</translation>
    </message>
    <message>
        <source>KORVANTE turns the brightness of every pixel of a picture into a height and writes the resulting relief surface as a file: IGES for import into CAD systems, STL (ASCII or binary) for stereolithography and 3D printing.</source>
        <translation>KORVANTE macht aus der Helligkeit jedes Bildpunkts eine Höhe und schreibt die entstehende Reliefoberfläche als Datei: IGES zum Einlesen in CAD-Systeme, STL (ASCII oder binär) für Stereolithografie und 3D-Druck.</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>Anwendung:</translation>
    </message>
    <message>
        <source>Engravings, stamps and reliefs made from documents, logos, drawings or photos; lithophanes, pictures that appear when light shines through a thin plate of translucent material.</source>
        <translation>Gravuren, Stempel und Reliefs aus Dokumenten, Logos, Zeichnungen oder Fotos; Lithophanien, Bilder, die erscheinen, wenn Licht durch eine dünne Platte aus lichtdurchlässigem Material scheint.</translation>
    </message>
    <message>
        <source>2D image:</source>
        <translation>2D-Bild:</translation>
    </message>
    <message>
        <source>Border color:</source>
        <translation>Randfarbe:</translation>
    </message>
    <message>
        <source>With &quot;Cube&quot; the relief only meets the box walls with a straight edge when all outermost pixels of the picture have one colour, the darkest or the brightest. While they do not, &quot;Set edgecolor!&quot; blinks; the edge colour buttons paint a one-pixel frame in the darkest or the brightest gray.</source>
        <translation>Mit &quot;Würfel&quot; trifft das Relief nur dann mit geradem Rand auf die Würfelwände, wenn alle äußersten Bildpunkte eine Farbe haben, die dunkelste oder die hellste. Solange das nicht so ist, blinkt &quot;Randfarbe setzen!&quot;; die Randfarben-Knöpfe malen einen ein Pixel breiten Rahmen in der dunkelsten oder der hellsten Graustufe.</translation>
    </message>
    <message>
        <source>Reduction of area number:</source>
        <translation>Verringern der Flächenzahl:</translation>
    </message>
    <message>
        <source>Every group of four neighbouring pixels gives one surface: one IGES surface or two STL triangles. &quot;Optimisation&quot; merges flat neighbours of a row into one surface. The darkest gray of the picture sets the lowest level, the brightest the highest (or the reverse), whatever the gray values are. To get fewer surfaces:</source>
        <translation>Je vier benachbarte Bildpunkte ergeben eine Fläche: eine IGES-Fläche oder zwei STL-Dreiecke. &quot;Optimierung&quot; fasst ebene Nachbarn einer Zeile zu einer Fläche zusammen. Die dunkelste Graustufe des Bildes legt die unterste Ebene fest, die hellste die oberste (oder umgekehrt), gleich welche Grauwerte es sind. Für weniger Flächen:</translation>
    </message>
    <message>
        <source>1. Remove details that are not needed from the picture.</source>
        <translation>1. Nicht benötigte Einzelheiten aus dem Bild entfernen.</translation>
    </message>
    <message>
        <source>2. Reduce the resolution: fewer pixels give fewer surfaces.</source>
        <translation>2. Die Auflösung verringern: weniger Pixel ergeben weniger Flächen.</translation>
    </message>
    <message>
        <source>3. Reduce the number of gray levels, so that more neighbours are equal and can be merged.</source>
        <translation>3. Die Zahl der Graustufen verringern, damit mehr Nachbarn gleich sind und zusammengefasst werden können.</translation>
    </message>
    <message>
        <source>3D preview:</source>
        <translation>3D-Vorschau:</translation>
    </message>
    <message>
        <source>The preview needs an OpenGL driver or a graphics card that supports OpenGL.</source>
        <translation>Die Vorschau braucht einen OpenGL-Treiber oder eine Grafikkarte, die OpenGL unterstützt.</translation>
    </message>
    <message>
        <source>3D output:</source>
        <translation>3D-Ausgabe:</translation>
    </message>
    <message>
        <source>More information: </source>
        <translation>Weitere Informationen: </translation>
    </message>
    <message>
        <source>The relief is calculated when it is saved; the save dialog chooses the file type, IGES, STL, 3MF or OBJ.</source>
        <translation>Das Relief wird beim Speichern berechnet; im Speichern-Dialog wird der Dateityp gewählt, IGES, STL, 3MF oder OBJ.</translation>
    </message>
    <message>
        <source>Windows bitmaps (*.bmp), JPEG pictures (*.jpg, *.jpeg), PNG and TIFF pictures (*.png, *.tif, *.tiff) and elevation grids (GeoTIFF, ESRI ASCII *.asc) are accepted. A colour picture is turned into gray; a black and white picture gives just two levels, a flat bottom and a flat top.</source>
        <translation>Windows-Bitmaps (*.bmp), JPEG-Bilder (*.jpg, *.jpeg), PNG- und TIFF-Bilder (*.png, *.tif, *.tiff) und Höhenraster (GeoTIFF, ESRI-ASCII *.asc) werden gelesen. Ein Farbbild wird in Grau umgewandelt; ein Schwarzweißbild ergibt nur zwei Ebenen, einen ebenen Boden und eine ebene Oberseite.</translation>
    </message>
</context>
</TS>
