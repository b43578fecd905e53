# After a link: the page's static files beside veyrant.js, and the service
# worker with a hash of this build's files in its cache name.
foreach(f index.html manifest.webmanifest)
  configure_file(${SRC}/${f} ${OUT}/${f} COPYONLY)
endforeach()
set(hashes)
foreach(f veyrant.js veyrant.wasm veyrant.data index.html)
  file(SHA256 ${OUT}/${f} h)
  string(APPEND hashes ${h})
endforeach()
string(SHA256 BUILD_HASH "${hashes}")
string(SUBSTRING ${BUILD_HASH} 0 16 BUILD_HASH)
configure_file(${SRC}/sw.js ${OUT}/sw.js @ONLY)
