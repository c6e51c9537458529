# append 10 characters 2*10^6 times, then put the 20 MB string
proc main {} {
  set s ""
  for {set i 0} {$i < 2000000} {incr i} {append s "abcdefghij"}
  puts $s
}
