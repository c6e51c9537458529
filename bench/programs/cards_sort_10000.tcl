# sort 10000 cards by a key stored on each, then read the first three keys
proc main {} {
  set cards [list [dict create key 0]]
  for {set i 1} {$i < 10000} {incr i} {lappend cards [dict create key [expr {($i * 7919) % 10007}]]}
  set sorted [lsort -decreasing -integer -index 1 $cards]
  puts "[dict get [lindex $sorted 0] key] [dict get [lindex $sorted 1] key] [dict get [lindex $sorted 2] key]"
}
