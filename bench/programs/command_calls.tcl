# a command handler with two parameters, 10^6 calls
proc accumulate {x y} {
  global gSum
  incr gSum [expr {$x + $y}]
}
proc main {} {
  global gSum
  set gSum 0
  for {set i 1} {$i <= 1000000} {incr i} {accumulate $i 2}
  puts $gSum
}
