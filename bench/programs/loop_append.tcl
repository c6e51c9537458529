# put i & "," after s, 2*10^5 times
proc main {} {
  set s ""
  for {set i 1} {$i <= 200000} {incr i} {append s "$i,"}
  puts $s
}
