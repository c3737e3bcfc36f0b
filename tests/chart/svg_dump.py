"""Parses a chart with a real XML parser and prints what the chart tests check, one item
a line (numbers as written in the document):

  root VIEWBOX WIDTH HEIGHT    the svg element
  forbidden WHAT               a script, an event attribute or an outside reference
  panel                        starts a panel
  xtick LABEL X / ytick LABEL Y
  jline Y                      the line at the judge credit (or the limit CR)
  judge X                      the judge play's marker
  label CLASS TEXT             a text of class CLASS
  mark CLASS CX CY
  line CLASS X,Y X,Y ...       a polyline
  band D                       the band's path
Exits 1 (with the parser's message) when the document is not well-formed XML."""
import sys
import xml.etree.ElementTree as ET

NS = "{http://www.w3.org/2000/svg}"


def main(path):
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        print("not XML:", e)
        return 1
    out = []
    if root.tag != NS + "svg":
        out.append("forbidden root " + root.tag)
    out.append("root %s %s %s" % (root.get("viewBox"), root.get("width"), root.get("height")))
    for el in root.iter():
        tag = el.tag.replace(NS, "")
        if tag in ("script", "foreignObject", "image", "use"):
            out.append("forbidden element " + tag)
        for name in el.attrib:
            if name.lower().startswith("on") or name.endswith("href"):
                out.append("forbidden attribute " + name)
        if tag == "style" and ("url(" in (el.text or "") or "@import" in (el.text or "")):
            out.append("forbidden style reference")
        cls = el.get("class", "")
        if tag == "g" and cls == "panel":
            out.append("panel")
        elif tag == "text":
            text = "".join(el.itertext())
            if cls in ("xtick", "ytick"):
                out.append("%s %s %s" % (cls, text, el.get("x" if cls == "xtick" else "y")))
            else:
                out.append("label %s %s" % (cls.replace(" ", "."), text))
        elif tag == "line" and cls == "jline":
            out.append("jline " + el.get("y1"))
        elif tag == "line" and cls == "judge":
            out.append("judge " + el.get("x1"))
        elif tag == "circle":
            out.append("mark %s %s %s" % (cls, el.get("cx"), el.get("cy")))
        elif tag == "polyline":
            out.append("line %s %s" % (cls.split()[0], el.get("points")))
        elif tag == "path" and cls == "band":
            out.append("band " + el.get("d"))
    sys.stdout.write("\n".join(out) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
