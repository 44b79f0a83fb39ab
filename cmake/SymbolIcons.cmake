# The category symbols of the icon picker and the pages' symbols that the kit does not draw itself,
# from the npm package lucide-static (ISC licence).
# The package is downloaded into the build folder and checked against its npm integrity; nothing of
# it is kept in the repository. Each symbol name gets an outline SVG "<name>.svg", and a name marked
# "+" also gets a filled form "<name>.fill.svg".
#
# murvo_add_symbol_icons(<target>) embeds them under :/Murvo/Kit/icons.

include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/NpmDownload.cmake)

set(LUCIDE_VERSION 1.87.0)
set(LUCIDE_URL https://registry.npmjs.org/lucide-static/-/lucide-static-${LUCIDE_VERSION}.tgz)
# npm integrity sha512-PqBn/aXv1MQLE18HqRO9iBzaH7nehke0Yu9B1Js/PFv0penav2j7LcyHr7lf30ssB1cNjW13OkuYmFfOwYGj+g==
set(LUCIDE_SHA512 3ea067fda5efd4c40b135f07a913bd881cda1fb9de8647b462ef41d49b3f3c5bf4a5e9dabf68fb2dcc87afb95fdf4b2c07570d8d6d773a4b989857cec181a3fa)

set(LUCIDE_DIR ${CMAKE_BINARY_DIR}/_deps/lucide-static-${LUCIDE_VERSION})
set(LUCIDE_TGZ ${LUCIDE_DIR}/lucide-static-${LUCIDE_VERSION}.tgz)
set(SYMBOL_ICONS_DIR ${CMAKE_BINARY_DIR}/symbol-icons)

# symbol base name = lucide icon; "+" marks a base whose filled form the picker offers.
set(SYMBOL_ICON_MAP
  person+=user person.2+=users figure.stand=person-standing tag+=tag bag+=shopping-bag cart+=shopping-cart
  storefront+=store briefcase+=briefcase banknote+=banknote creditcard+=credit-card chart.bar+=chart-column
  wrench+=wrench gearshape+=settings cpu=cpu desktopcomputer=monitor keyboard=keyboard terminal+=square-terminal
  hammer+=hammer map+=map building.2+=building-2 globe.americas+=earth house+=house airplane=plane car+=car
  book+=book doc.text+=file-text graduationcap+=graduation-cap pencil=pencil newspaper+=newspaper text.quote=quote
  music.note=music film=film gamecontroller+=gamepad-2 camera+=camera paintbrush+=paintbrush photo+=image
  heart+=heart star+=star flag+=flag fork.knife=utensils cup.and.saucer+=coffee leaf+=leaf bubble.left+=message-circle
  envelope+=mail phone+=phone bell+=bell megaphone+=megaphone folder+=folder tray.full+=inbox archivebox+=archive
  pin+=pin bookmark+=bookmark bolt+=zap flame+=flame sparkles=sparkles lightbulb+=lightbulb lock+=lock key+=key-round
  person.crop.circle=circle-user)
# The modes and settings pages' symbols.
list(APPEND SYMBOL_ICON_MAP
  globe=globe info.circle=info plus.circle=circle-plus ellipsis=ellipsis square.grid.2x2=layout-grid
  list.bullet.rectangle=list chevron.left.forwardslash.chevron.right=code bubble.left.and.bubble.right=messages-square
  sparkles.rectangle.stack=layers lock.shield=shield-half checkmark.shield=shield-check mic.circle=mic-vocal ear=ear
  power=power dock.rectangle=dock waveform=audio-waveform capsule=pill accessibility=accessibility
  text.viewfinder=scan-text speaker+=volume speaker.slash+=volume-x speaker.wave.2=volume-2
  circle.lefthalf.filled=contrast clock.arrow.circlepath=history command=command
  rectangle.dashed.badge.record=square-dashed)

function(murvo_add_symbol_icons target)
  # Made again when the version or the table changes.
  string(MD5 map_hash "${LUCIDE_VERSION} ${SYMBOL_ICON_MAP}")
  if(NOT EXISTS ${SYMBOL_ICONS_DIR}/.done-${map_hash})
    murvo_download_npm_tarball(${LUCIDE_URL} ${LUCIDE_TGZ} ${LUCIDE_SHA512})
    file(REMOVE_RECURSE ${LUCIDE_DIR}/package ${SYMBOL_ICONS_DIR})
    file(ARCHIVE_EXTRACT INPUT ${LUCIDE_TGZ} DESTINATION ${LUCIDE_DIR} PATTERNS package/icons/*.svg package/LICENSE)
    file(MAKE_DIRECTORY ${SYMBOL_ICONS_DIR}/icons)
    foreach(entry IN LISTS SYMBOL_ICON_MAP)
      string(REPLACE "=" ";" parts ${entry})
      list(GET parts 0 symbol)
      list(GET parts 1 icon)
      set(filled FALSE)
      if(symbol MATCHES "\\+$")
        set(filled TRUE)
        string(REGEX REPLACE "\\+$" "" symbol ${symbol})
      endif()
      set(source ${LUCIDE_DIR}/package/icons/${icon}.svg)
      if(NOT EXISTS ${source})
        message(FATAL_ERROR "lucide-static ${LUCIDE_VERSION} has no icon ${icon}")
      endif()
      file(READ ${source} svg)
      file(WRITE ${SYMBOL_ICONS_DIR}/icons/${symbol}.svg "${svg}")
      if(filled)
        string(REPLACE "fill=\"none\"" "fill=\"currentColor\"" svg "${svg}")
        file(WRITE ${SYMBOL_ICONS_DIR}/icons/${symbol}.fill.svg "${svg}")
      endif()
    endforeach()
    file(WRITE ${SYMBOL_ICONS_DIR}/.done-${map_hash} "")
  endif()
  file(GLOB symbol_svgs ${SYMBOL_ICONS_DIR}/icons/*.svg)
  # A symbol we draw ourselves (src/ui/kit/icons) is the one that counts; one file per name.
  foreach(svg IN LISTS symbol_svgs)
    get_filename_component(svg_name ${svg} NAME)
    if(EXISTS ${PROJECT_SOURCE_DIR}/src/ui/kit/icons/${svg_name})
      list(REMOVE_ITEM symbol_svgs ${svg})
    endif()
  endforeach()
  qt_add_resources(${target} murvo_symbol_icons PREFIX /Murvo/Kit BASE ${SYMBOL_ICONS_DIR} FILES ${symbol_svgs})
endfunction()
