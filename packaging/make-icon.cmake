# Makes the game's icon from its own art: the archer, a bow and an arrow on a sky tile.
# Run as `cmake -DART=<art folder> -DOUT=<icon.svg> -P make-icon.cmake`.
function(art_group name transform out)
  file(READ ${ART}/${name}.svg svg)
  # Keep the drawing, drop the file's own <svg> element around it.
  string(REGEX REPLACE "^[^<]*<svg[^>]*>" "" svg "${svg}")
  string(REGEX REPLACE "</svg>[ \t\r\n]*$" "" svg "${svg}")
  set(${out} "<g transform=\"${transform}\">${svg}</g>" PARENT_SCOPE)
endfunction()

art_group(archer_body "translate(58 66) scale(1.25)" archer)
art_group(bow_2 "translate(156 62) scale(1.45)" bow)
art_group(arrow_2 "translate(92 150) rotate(-3) scale(1.2)" arrow)
file(WRITE ${OUT} "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">
<defs><linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">
<stop offset=\"0\" stop-color=\"#f2a65e\"/><stop offset=\"0.55\" stop-color=\"#fbd29a\"/><stop offset=\"1\" stop-color=\"#fff0cf\"/>
</linearGradient></defs>
<rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"44\" fill=\"url(#sky)\" stroke=\"#3b2418\" stroke-width=\"8\"/>
<path d=\"M12 206 Q80 184 140 200 T244 196 L244 204 Q244 244 204 244 L52 244 Q12 244 12 204 Z\" fill=\"#8fa83f\"/>
${archer}
${bow}
${arrow}
</svg>
")
